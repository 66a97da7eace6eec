#pragma once
// Bullet's sweep of a convex shape against a triangle mesh, as btCollisionWorld::objectQuerySingle
// makes it, with two shortcuts that change nothing it reports: the mesh's cells stand in for the walk
// of its tree (TriangleCells::ProcessCastTriangles), and a triangle that a separating axis proves
// clear of an upright capsule's whole way by more than Bullet's cast can reach (a millimetre) is not
// cast at. Sideways moves over a slope meet dozens of its steep triangles, nearly all of which pass
// beside or under the capsule; Bullet casts at each with its iterative method. Internal to the
// physics sources (Bullet's types).

#include <btBulletCollisionCommon.h>

namespace gw::detail {

class TriangleCells;

// As btCollisionWorld::objectQuerySingle(&shape, from, to, &mesh, mesh's shape, its pose, result, 0)
// for a mesh object whose shape is the btBvhTriangleMeshShape that `cells` were made over: the same
// results, in the same order, bit for bit.
void CastAgainstMesh(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     const btCollisionObject& mesh, const TriangleCells& cells,
                     btCollisionWorld::ConvexResultCallback& result);

// Whether the sweep of an upright capsule, not turning, whose box at both ends together is [low, high]
// (world space) passes clear of every leaf of a mesh object's `cells`, the mesh not turned: then
// CastAgainstMesh of that sweep reports nothing and need not be made. Most sideways moves pass nowhere
// near a wall, and this costs a fraction of the cast's set-up. The box, moved into the mesh's frame
// with room for the rounding of the cast's own change of frame, holds every box the cast's walk
// tests, so no leaf meets the walk's if none meets it. False where it cannot tell.
bool CapsuleWayClearOfMesh(const btVector3& low, const btVector3& high, const btCollisionObject& mesh,
                           const TriangleCells& cells);

} // namespace gw::detail
