#pragma once
// Cheap proofs that two convex collision objects do not touch, or that they surely do. Apart: an axis
// on which their shadows lie more than a gap apart. Bullet's exact contact test (GJK, iterative) costs a
// hundred times more, and the trigger pass asks it about every pair whose boxes overlap, most of which
// never touch: an arrow closing in on a unit, a unit walking past a tower's spot. Where this finds such
// an axis, Bullet's test finds the shapes apart too, as the gap is far wider than the error of its
// distance. Touching: a point of each shape's core, nearer each other than the shapes' radii less a
// gap, where Bullet's test finds them cutting in (an arrow in a unit, an archer in a tower's spot, an
// arrow stuck in the ground). Only the pairs within a gap of touching are left to Bullet. Internal to
// the physics sources (Bullet's types).

#include <btBulletCollisionCommon.h>

namespace gw::detail {

// Gap that makes two shapes apart beyond doubt.
constexpr float ApartGapMeters = 0.01f;

// True when the boxes, spheres and capsules (any axis) of the two objects, as their world poses
// place them, are more than `gapMeters` apart along one of the axes of the world, of either box,
// or between their centres. False when they may touch, and for any other shape.
bool SurelyApart(const btCollisionObject& a, const btCollisionObject& b, float gapMeters = ApartGapMeters);

// The same for a convex object and one triangle (world corners) thickened by `marginMeters` on
// both faces, along the axes above and the triangle's normal.
bool SurelyApartFromTriangle(const btCollisionObject& convex, const btVector3 (&corners)[3], float marginMeters,
                             float gapMeters = ApartGapMeters);

// True when the boxes, spheres and capsules of the two objects surely cut into each other: each shape
// is a core grown by a radius as Bullet's tests see it (a sphere's centre by its radius, a capsule's
// segment by its radius, a box inside its margin by the margin, which the box with its sharp corners
// holds), and a point of one core lies nearer a point of the other than the radii less `gapMeters`.
// False when they may be apart, and for any other shape.
bool SurelyTouching(const btCollisionObject& a, const btCollisionObject& b, float gapMeters = ApartGapMeters);

// The same for a box or a capsule and one triangle (world corners) grown by `marginMeters`; false for a
// sphere, whose test against a triangle is Bullet's own (see MeshTouch.cpp), and for slivers.
bool SurelyCutsTriangle(const btCollisionObject& convex, const btVector3 (&corners)[3], float marginMeters,
                        float gapMeters = ApartGapMeters);

} // namespace gw::detail
