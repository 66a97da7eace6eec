#pragma once
// Bullet's mesh shape, whose box searches go through the mesh's cells (TriangleCells.h) rather than a
// walk down its tree. The cells hand out the same triangles in the same order, so whatever Bullet's
// narrow phase does with them, a boulder rolling over the ground above all, comes out as it did.
// Internal to the physics sources (Bullet's types).

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/TriangleCells.h"

namespace gw::detail {

class CelledMeshShape final : public btBvhTriangleMeshShape {
public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;

    // Cells made over this shape's own tree; null: the tree's walk.
    void UseCells(const TriangleCells* made) { cells = made; }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& low, const btVector3& high) const override
    {
        if (cells) {
            cells->ProcessTriangles(*callback, low, high);
        } else {
            btBvhTriangleMeshShape::processAllTriangles(callback, low, high);
        }
    }

private:
    const TriangleCells* cells = nullptr;
};

} // namespace gw::detail
