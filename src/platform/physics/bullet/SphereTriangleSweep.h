#pragma once
// Closed-form sweep of a sphere against one triangle (both faces count). Controllers moving
// straight up or down meet a triangle mesh with their leading cap alone, so the settling and
// falling of units on a terrain take this instead of Bullet's iterative convex casts, which test
// every triangle under the capsule with GJK. Internal to the physics sources (Bullet's types).

#include <LinearMath/btVector3.h>

namespace gw::detail {

struct TriangleContact {
    float fraction = 1;         // of the motion
    btVector3 normal{0, 0, 0};  // unit, from the triangle towards the sphere's centre
    btVector3 point{0, 0, 0};   // on the triangle
};

// First contact of the sphere at `centre` moving by `motion` with triangle (a, b, c). Overlapping
// at the start counts only if the motion closes in (then fraction 0), as with Bullet's casts, so
// that a sphere can always move out of a triangle it touches.
bool SweepSphereTriangle(const btVector3& centre, float radius, const btVector3& motion, const btVector3& a,
                         const btVector3& b, const btVector3& c, TriangleContact& contact);

// The point of triangle (a, b, c) nearest to `p`.
btVector3 ClosestPointOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c);

} // namespace gw::detail
