/*
 * Works out where upright capsules touch, by arithmetic on their vertical axes. AxisGap reduces
 * two capsules to the vector between the closest points of their axes, and Separation turns that
 * into a surface gap and a normal. SweepUpright starts from Separation to settle overlap, then
 * solves level motion as one quadratic and steps through other motion by repeated Separation
 * calls. RayUpright treats the ray's start as a capsule of no size, then takes the earliest entry
 * into the side or a cap.
 */
#include "platform/physics/bullet/UprightCapsule.h"

#include <algorithm>
#include <cmath>

namespace gw::detail {

namespace {

// Fraction tolerance and iteration cap of the general sweep, which only diagonal motions need.
constexpr float ContactMeters = 1e-4f;
constexpr int MaxAdvances = 64;

// From b's axis to a's axis, between their closest points.
btVector3 AxisGap(const UprightCapsule& a, const UprightCapsule& b)
{
    // Where the axes share some height the vertical part stays 0. With dy = 3 and half segments
    // adding up to 1.5, the ends are 1.5 apart.
    const float dy = a.centre.y() - b.centre.y();
    const float reach = a.halfSegment + b.halfSegment;
    float vertical = 0;
    if (dy > reach) vertical = dy - reach;
    if (dy < -reach) vertical = dy + reach;
    return {a.centre.x() - b.centre.x(), vertical, a.centre.z() - b.centre.z()};
}

bool EnterSphere(const btVector3& from, const btVector3& d, const btVector3& centre, float radius, float& t)
{
    // Here b is half the usual linear coefficient, so no factors 2 or 4 appear. The smaller root
    // is the entry; a start inside the sphere makes it negative, which is a miss. From x = -3
    // moving +4 towards a unit sphere at 0: a = 16, b = -12, c = 8, so t = 0.5.
    const btVector3 m = from - centre;
    const float a = d.dot(d);
    const float b = m.dot(d);
    const float c = m.dot(m) - radius * radius;
    const float disc = b * b - a * c;
    if (disc < 0 || a <= 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t >= 0 && t <= 1;
}

} // namespace

float Separation(const UprightCapsule& a, const UprightCapsule& b, btVector3& normal)
{
    const btVector3 gap = AxisGap(a, b);
    const float length = gap.length();
    normal = length > 1e-6f ? gap / length : btVector3(1, 0, 0);
    return length - a.radius - b.radius;
}

// Separation writes `normal` before anything is decided, so it changes on a miss too.
bool SweepUpright(const UprightCapsule& a, const btVector3& motion, const UprightCapsule& b, float& fraction,
                  btVector3& normal)
{
    const float reach = a.radius + b.radius;
    const float distance = Separation(a, b, normal);
    if (distance <= 0) {
        if (motion.dot(normal) >= 0) return false;   // leaving, or sliding along
        fraction = 0;
        return true;
    }
    const float length = motion.length();
    if (length <= 0) return false;

    if (motion.y() == 0) {
        // Level: the vertical gap stays, so it is circles in the ground plane.
        const float vertical = AxisGap(a, b).y();
        if (std::fabs(vertical) >= reach) return false;
        // A height gap eats into the reach: with reach 1 and gap 0.6 the circles meet at flat
        // distance 0.8.
        const float flatReach2 = reach * reach - vertical * vertical;
        const float hx = a.centre.x() - b.centre.x(), hz = a.centre.z() - b.centre.z();
        const float qa = motion.x() * motion.x() + motion.z() * motion.z();
        const float qb = hx * motion.x() + hz * motion.z();
        const float qc = hx * hx + hz * hz - flatReach2;
        const float disc = qb * qb - qa * qc;
        if (qb >= 0 || disc < 0) return false;
        const float t = (-qb - std::sqrt(disc)) / qa;
        if (t < 0 || t > 1) return false;
        UprightCapsule moved = a;
        moved.centre += motion * t;
        Separation(moved, b, normal);
        fraction = t;
        return true;
    }

    // Anything else: conservative advancement, exact for upright capsules since the gap can never
    // close faster than the motion's length.
    float t = 0;
    UprightCapsule moved = a;
    for (int i = 0; i < MaxAdvances; ++i) {
        moved.centre = a.centre + motion * t;
        const float gap = Separation(moved, b, normal);
        if (gap <= ContactMeters) {
            if (motion.dot(normal) >= 0) return false;
            fraction = t;
            return true;
        }
        // No contact can come sooner than this: a gap of 0.5 on a motion 2 long advances t by
        // 0.25.
        t += gap / length;
        if (t > 1) return false;
    }
    return false;
}

bool RayUpright(const btVector3& from, const btVector3& to, const UprightCapsule& b, float& fraction,
                btVector3& normal)
{
    UprightCapsule point;
    point.centre = from;
    btVector3 ignored;
    if (Separation(point, b, ignored) < 0) return false;

    const btVector3 d = to - from;
    // Above any valid fraction, so it also marks that nothing was hit.
    float best = 2;
    // Side of the cylinder between the caps.
    const float hx = from.x() - b.centre.x(), hz = from.z() - b.centre.z();
    const float qa = d.x() * d.x() + d.z() * d.z();
    if (qa > 0) {
        const float qb = hx * d.x() + hz * d.z();
        const float qc = hx * hx + hz * hz - b.radius * b.radius;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float y = from.y() + d.y() * t;
            if (t >= 0 && t <= 1 && std::fabs(y - b.centre.y()) <= b.halfSegment) {
                best = t;
                normal = btVector3(hx + d.x() * t, 0, hz + d.z() * t) / b.radius;
            }
        }
    }
    // The caps; entering either is entering the capsule.
    for (float side : {-1.0f, 1.0f}) {
        const btVector3 cap = b.centre + btVector3(0, side * b.halfSegment, 0);
        float t;
        if (EnterSphere(from, d, cap, b.radius, t) && t < best) {
            best = t;
            normal = (from + d * t - cap) / b.radius;
        }
    }
    if (best > 1) return false;
    fraction = best;
    return true;
}

} // namespace gw::detail
