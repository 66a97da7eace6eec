#include "platform/physics/bullet/ConvexApart.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/SphereTriangleSweep.h"

namespace gw::detail {

namespace {

// A convex shape as its shadow on an axis sees it: a centre and a half width for each direction.
struct Shadow {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Sphere;
    btVector3 centre{0, 0, 0};
    btMatrix3x3 basis = btMatrix3x3::getIdentity();   // the shape's own axes in the world
    btVector3 half{0, 0, 0};                          // box: half extents, margins included
    float radius = 0;                                 // sphere and capsule
    float halfSegment = 0;                            // capsule: centre to either cap's centre
    int axis = 1;                                     // capsule: which of its own axes is its length

    float HalfWidth(const btVector3& d) const
    {
        switch (kind) {
        case Kind::Box:
            return std::fabs(basis.getColumn(0).dot(d)) * half.x() + std::fabs(basis.getColumn(1).dot(d)) * half.y() +
                   std::fabs(basis.getColumn(2).dot(d)) * half.z();
        case Kind::Capsule: return std::fabs(basis.getColumn(axis).dot(d)) * halfSegment + radius;
        case Kind::Sphere: return radius;
        }
        return 0;
    }
};

bool ShadowOf(const btCollisionObject& object, Shadow& shadow)
{
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape) return false;
    const btTransform& pose = object.getWorldTransform();
    shadow.centre = pose.getOrigin();
    shadow.basis = pose.getBasis();
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        shadow.kind = Shadow::Kind::Box;
        shadow.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        return true;
    case SPHERE_SHAPE_PROXYTYPE:
        shadow.kind = Shadow::Kind::Sphere;
        shadow.radius = static_cast<const btSphereShape*>(shape)->getRadius();
        return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        shadow.kind = Shadow::Kind::Capsule;
        shadow.radius = capsule->getRadius();
        shadow.halfSegment = capsule->getHalfHeight();
        shadow.axis = capsule->getUpAxis();
        return true;
    }
    default: return false;
    }
}

// A shape's core, the set its radius grows: a point, a segment, a box or a triangle, placed relative
// to an origin near the pair, so that the steps below round as they would near the world's origin.
struct Core {
    enum class Kind { Point, Segment, Box, Triangle } kind = Kind::Point;
    btVector3 centre{0, 0, 0};                         // point, segment's middle, box's centre
    btVector3 axes[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};   // box: its own axes; segment: centre to an end
    btVector3 half{0, 0, 0};                           // box: half extents inside the margin
    btVector3 corners[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};   // triangle
    float radius = 0;

    // A point of the core, the nearest to `q` (as near as rounding gives; any point of the core will do
    // for the proof).
    btVector3 Nearest(const btVector3& q) const
    {
        switch (kind) {
        case Kind::Point: return centre;
        case Kind::Segment: {
            const float length2 = axes[0].length2();
            const float t = length2 > 0 ? std::clamp((q - centre).dot(axes[0]) / length2, -1.0f, 1.0f) : 0.0f;
            return centre + axes[0] * t;
        }
        case Kind::Box: {
            const btVector3 d = q - centre;
            btVector3 at = centre;
            for (int i = 0; i < 3; ++i) at += axes[i] * std::clamp(d.dot(axes[i]), -half[i], half[i]);
            return at;
        }
        case Kind::Triangle: return NearestOnTriangle(q);
        }
        return centre;
    }

    btVector3 NearestOnTriangle(const btVector3& p) const
    {
        return ClosestPointOnTriangle(p, corners[0], corners[1], corners[2]);
    }
};

bool CoreOf(const btCollisionObject& object, const btVector3& origin, Core& core)
{
    Shadow shadow;
    if (!ShadowOf(object, shadow)) return false;
    core.centre = shadow.centre - origin;
    switch (shadow.kind) {
    case Shadow::Kind::Sphere:
        core.kind = Core::Kind::Point;
        core.radius = shadow.radius;
        return true;
    case Shadow::Kind::Capsule:
        core.kind = Core::Kind::Segment;
        core.axes[0] = shadow.basis.getColumn(shadow.axis) * shadow.halfSegment;
        core.radius = shadow.radius;
        return true;
    case Shadow::Kind::Box: {
        const auto* box = static_cast<const btBoxShape*>(object.getCollisionShape());
        core.kind = Core::Kind::Box;
        core.half = box->getHalfExtentsWithoutMargin();
        for (int i = 0; i < 3; ++i) core.axes[i] = shadow.basis.getColumn(i);
        core.radius = box->getMargin();
        return core.half.x() >= 0 && core.half.y() >= 0 && core.half.z() >= 0;
    }
    }
    return false;
}

// Whether the two cores come nearer than their radii less the gap: nearest points in turn, each pair
// found being one point of each core, so the distance between them bounds the cores' own from above.
// Cores that cut into each other meet in a step or two; those near touching stay undecided.
bool CoresCut(const Core& a, const Core& b, float gapMeters)
{
    const float reach = a.radius + b.radius - gapMeters;
    if (!(reach > 0)) return false;
    const float reach2 = reach * reach;
    btVector3 onB = b.kind == Core::Kind::Triangle ? (b.corners[0] + b.corners[1] + b.corners[2]) / 3 : b.centre;
    float last = BT_LARGE_FLOAT;
    for (int step = 0; step < 16; ++step) {
        const btVector3 onA = a.Nearest(onB);
        onB = b.Nearest(onA);
        const float distance2 = (onA - onB).length2();
        if (distance2 < reach2) return true;
        // No nearer by a hundredth: the cores meet at a shallow angle or not at all.
        if (!(distance2 < 0.98f * last)) return false;
        last = distance2;
    }
    return false;
}

// Whether a segment (middle and middle to an end) crosses a triangle: a point of both, up to rounding.
// An arrow stuck in the ground crosses a face with its shaft, often at a shallow angle where the
// nearest points above close in slowly.
bool SegmentCrosses(const btVector3& middle, const btVector3& half, const btVector3 (&corners)[3])
{
    const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    const btVector3 from = middle - half, to = middle + half;
    const float above = normal.dot(from - corners[0]), below = normal.dot(to - corners[0]);
    if ((above > 0 && below > 0) || (above < 0 && below < 0) || above == below) return false;
    const btVector3 at = from + (to - from) * (above / (above - below));
    for (int i = 0; i < 3; ++i) {
        const btVector3& p = corners[i];
        const btVector3& q = corners[(i + 1) % 3];
        if ((q - p).cross(at - p).dot(normal) < 0) return false;
    }
    return true;
}

} // namespace

bool SurelyTouching(const btCollisionObject& a, const btCollisionObject& b, float gapMeters)
{
    const btVector3 origin = a.getWorldTransform().getOrigin();
    Core ca, cb;
    return CoreOf(a, origin, ca) && CoreOf(b, origin, cb) && CoresCut(ca, cb, gapMeters);
}

bool SurelyCutsTriangle(const btCollisionObject& convex, const btVector3 (&corners)[3], float marginMeters,
                        float gapMeters)
{
    const btVector3 origin = convex.getWorldTransform().getOrigin();
    Core shape, triangle;
    if (!CoreOf(convex, origin, shape) || shape.kind == Core::Kind::Point) return false;
    triangle.kind = Core::Kind::Triangle;
    for (int i = 0; i < 3; ++i) triangle.corners[i] = corners[i] - origin;
    // Bullet passes over slivers; these are far from that.
    if ((triangle.corners[1] - triangle.corners[0]).cross(triangle.corners[2] - triangle.corners[0]).length2() < 1e-8f) {
        return false;
    }
    triangle.radius = marginMeters;
    if (shape.radius + marginMeters - gapMeters > 0) {
        // The segment of a capsule, or a box's longest middle line, all of it in the core.
        btVector3 half = shape.axes[0];
        if (shape.kind == Core::Kind::Box) {
            const int longest = shape.half.maxAxis();
            half = shape.axes[longest] * shape.half[longest];
        }
        if (SegmentCrosses(shape.centre, half, triangle.corners)) return true;
    }
    return CoresCut(shape, triangle, gapMeters);
}

bool SurelyApart(const btCollisionObject& a, const btCollisionObject& b, float gapMeters)
{
    Shadow sa, sb;
    if (!ShadowOf(a, sa) || !ShadowOf(b, sb)) return false;
    const btVector3 between = sb.centre - sa.centre;
    // The widths are rounded to the nearest float like every other step; the gap dwarfs that.
    const auto apartAlong = [&](const btVector3& d) {
        return std::fabs(between.dot(d)) - sa.HalfWidth(d) - sb.HalfWidth(d) > gapMeters;
    };
    const float distance = between.length();
    if (distance > 1e-6f && apartAlong(between / distance)) return true;
    for (int i = 0; i < 3; ++i) {
        btVector3 world(0, 0, 0);
        world[i] = 1;
        if (apartAlong(world)) return true;
    }
    for (const Shadow* box : {&sa, &sb}) {
        if (box->kind != Shadow::Kind::Box) continue;
        for (int i = 0; i < 3; ++i) {
            if (apartAlong(box->basis.getColumn(i))) return true;
        }
    }
    return false;
}

bool SurelyApartFromTriangle(const btCollisionObject& convex, const btVector3 (&corners)[3], float marginMeters,
                             float gapMeters)
{
    Shadow shape;
    if (!ShadowOf(convex, shape)) return false;
    const auto apartAlong = [&](const btVector3& d) {
        const float a = corners[0].dot(d), b = corners[1].dot(d), c = corners[2].dot(d);
        const float low = std::min({a, b, c}) - marginMeters, high = std::max({a, b, c}) + marginMeters;
        const float centre = shape.centre.dot(d), half = shape.HalfWidth(d);
        return centre - half - high > gapMeters || low - (centre + half) > gapMeters;
    };
    const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    const float area = normal.length();
    if (area > 1e-9f && apartAlong(normal / area)) return true;
    for (int i = 0; i < 3; ++i) {
        btVector3 world(0, 0, 0);
        world[i] = 1;
        if (apartAlong(world)) return true;
    }
    if (shape.kind == Shadow::Kind::Box) {
        for (int i = 0; i < 3; ++i) {
            if (apartAlong(shape.basis.getColumn(i))) return true;
        }
    }
    const btVector3 towards = (corners[0] + corners[1] + corners[2]) / 3 - shape.centre;
    const float distance = towards.length();
    return distance > 1e-6f && apartAlong(towards / distance);
}

} // namespace gw::detail
