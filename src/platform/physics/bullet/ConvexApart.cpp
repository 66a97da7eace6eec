#include "platform/physics/bullet/ConvexApart.h"

#include <algorithm>
#include <cmath>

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

} // namespace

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
