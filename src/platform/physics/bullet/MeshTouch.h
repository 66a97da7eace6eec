#pragma once
// Whether a convex object touches a triangle mesh, as Bullet's contact test of the pair tells it (any
// contact point at or inside the surface), with shortcuts that change nothing it answers: the mesh's
// cells stand in for the walk of its tree, a triangle that a separating axis proves apart (see
// ConvexApart.h) is not tested, a sphere that surely cuts into a triangle's face touches without
// Bullet's test, and the test stops at the first triangle that touches. Bullet's test
// runs every triangle under the object's box through its narrow phase, each on its own, and the
// trigger pass asks it about every trigger resting on or rolling over the ground at every step.
// Internal to the physics sources (Bullet's types).

#include <btBulletCollisionCommon.h>

namespace gw::detail {

class TriangleCells;

// As world.contactPairTest(&convex, &mesh, callback) with a callback that counts the points whose
// distance is not above zero: whether it would count any. The mesh's shape is the
// btBvhTriangleMeshShape that `cells` were made over.
bool ConvexTouchesMesh(btCollisionWorld& world, const btCollisionObject& convex, const btCollisionObject& mesh,
                       const TriangleCells& cells);

} // namespace gw::detail
