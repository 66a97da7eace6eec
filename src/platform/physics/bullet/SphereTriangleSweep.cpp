/*
 * Finds when a sphere moving in a straight line first meets a triangle, as a fraction of the
 * motion with a normal and a point. A sphere touching at the start is settled from the closest
 * point; otherwise the face, corners and edges are each tried and the earliest time wins. Either
 * side of the triangle can be hit, and a motion not heading into the contact reports none.
 */
#include "platform/physics/bullet/SphereTriangleSweep.h"

#include <cmath>

namespace gw::detail {

namespace {

// Smallest root in [0, 1] of a t^2 + b t + c = 0 for a distance that is closing (b < 0), when c > 0.
bool FirstRoot(float a, float b, float c, float& t)
{
    // A tiny a means no motion, or for an edge, motion along it. With a=4, b=-8, c=3 the
    // discriminant is 16 and the entry is (8-4)/8 = 0.5.
    if (a <= 1e-12f || b >= 0) return false;
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return false;
    t = (-b - std::sqrt(discriminant)) / (2 * a);
    return t >= 0 && t <= 1;
}

bool Inside(const btVector3& q, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& n)
{
    // Needs n from the same winding as a, b, c: with the flipped normal, interior points would
    // fail.
    return (b - a).cross(q - a).dot(n) >= 0 && (c - b).cross(q - b).dot(n) >= 0 && (a - c).cross(q - c).dot(n) >= 0;
}

} // namespace

btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c)
{
    // Voronoi regions of the vertices, edges and face (Ericson, Real-Time Collision Detection 5.1.5).
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are unscaled weights of c, b and a; one at or below zero puts the projection
    // on or beyond the opposite edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The sum is the squared length of the triangle's cross product, so the triangle must have
    // area; SweepSphereTriangle rejects degenerate ones first.
    const float denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

bool SweepSphereTriangle(const btVector3& centre, float radius, const btVector3& motion, const btVector3& a,
                         const btVector3& b, const btVector3& c, TriangleContact& contact)
{
    btVector3 n = (b - a).cross(c - a);
    if (n.length2() < 1e-20f) return false;   // degenerate: no area to meet
    n.normalize();

    // Touching or cutting at the start.
    const btVector3 nearest = ClosestPointOnTriangle(centre, a, b, c);
    const btVector3 away = centre - nearest;
    const float gap2 = away.length2();
    if (gap2 <= radius * radius) {
        const float side = n.dot(centre - a);
        // A centre lying on the triangle gives no direction, so the face normal on its side stands
        // in.
        const btVector3 normal = gap2 > 1e-12f ? away / std::sqrt(gap2) : (side >= 0 ? n : -n);
        // Parting or sliding is no contact, which lets a touching sphere leave.
        if (normal.dot(motion) >= 0) return false;
        contact = {0, normal, nearest};
        return true;
    }

    // The distance along the motion is convex, so the first feature met is the earliest of the
    // face's, the edges' and the vertices' first contacts.
    float best = 2;
    // best starts at 2, beyond the motion's end, which the check after the loop reads as nothing
    // met.
    btVector3 bestPoint;
    float side = n.dot(centre - a);
    const btVector3 face = side >= 0 ? n : -n;
    side = std::fabs(side);
    // A sphere already crossing the plane can only meet an edge or corner first. At height 2 with
    // radius 0.5, moving 3 down, t = 1.5/3 = 0.5.
    if (const float closing = -face.dot(motion); closing > 0 && side >= radius) {
        const float t = (side - radius) / closing;
        const btVector3 q = centre + motion * t - face * radius;
        if (t <= 1 && Inside(q, a, b, c, n)) {
            best = t;
            bestPoint = q;
        }
    }
    const btVector3* corners[3] = {&a, &b, &c};
    const float mm = motion.dot(motion);
    for (int i = 0; i < 3; ++i) {
        const btVector3& v = *corners[i];
        const btVector3 m = centre - v;
        float t;
        if (FirstRoot(mm, 2 * m.dot(motion), m.dot(m) - radius * radius, t) && t < best) {
            best = t;
            bestPoint = v;
        }
        const btVector3& w = *corners[(i + 1) % 3];
        const btVector3 e = w - v;
        const float ee = e.dot(e), me = m.dot(e), de = motion.dot(e);
        // Distance to the edge's infinite line, multiplied by ee to avoid a division. If the
        // sphere already reaches that line, c is negative and the smaller root falls below zero,
        // so it is refused.
        if (FirstRoot(ee * mm - de * de, 2 * (ee * m.dot(motion) - me * de), ee * (m.dot(m) - radius * radius) - me * me,
                      t) &&
            t < best) {
            // s runs from 0 at v to 1 at w; touches beyond either end are left to the corner
            // tests.
            const float s = (me + t * de) / ee;
            if (s >= 0 && s <= 1) {
                best = t;
                bestPoint = v + e * s;
            }
        }
    }
    if (best > 1) return false;
    const btVector3 at = centre + motion * best;
    btVector3 normal = at - bestPoint;
    normal = normal.length2() > 1e-12f ? normal.normalized() : face;
    if (normal.dot(motion) >= 0) return false;
    contact = {best, normal, bestPoint};
    return true;
}

} // namespace gw::detail
