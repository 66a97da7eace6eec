#pragma once
// The triangles of a mesh's Bullet tree filed by cells of the mesh's own x and z, for the many small
// box searches of ground probes, vertical sweeps and the trigger pass. A search hands its callback
// exactly the triangles the tree's own search would, in the tree's order: the same leaves, tested
// by the same comparison of the same quantised boxes, with the same corners. So every query sees
// what it saw through the tree, and costs a cell or two instead of a walk down a dozen levels.

#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace gw::detail {

class TriangleCells {
public:
    // The shape must outlive the cells and keep its tree unchanged.
    explicit TriangleCells(btBvhTriangleMeshShape& shape);

    // As shape.processAllTriangles(&callback, low, high) by Bullet's own walk of the tree: the box is
    // in the mesh's own frame.
    void ProcessTriangles(btTriangleCallback& callback, const btVector3& low, const btVector3& high) const;

    // Whether that search would hand out any triangle at all.
    bool AnyWithin(const btVector3& low, const btVector3& high) const;

    // As that search over the segment's box with a btTriangleRaycastCallback(from, to) (mesh frame, no
    // flags) whose m_hitFraction starts at `fraction`: whether a triangle is hit before it, which then
    // becomes that hit's fraction, with the unit normal the callback reports (facing `from`). Bullet's
    // test of each triangle, with the parts that depend on the triangle alone worked out once.
    bool RayTest(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) const;

    // As shape.performConvexcast(&callback, raySource, rayTarget, aabbMin, aabbMax), the walk of a
    // convex cast (mesh frame): the triangles whose leaves the walk would reach, in its order, found
    // by the same box test and the same ray test against the same widened boxes.
    void ProcessCastTriangles(btTriangleCallback& callback, const btVector3& raySource, const btVector3& rayTarget,
                              const btVector3& aabbMin, const btVector3& aabbMax) const;

    // A search covering more cells than this goes to the tree, which is then the cheaper way.
    static constexpr int MaxCellsPerSearch = 16;

private:
    // The leaves filed in the cells that the quantised box covers, in the tree's order, each once;
    // false when the box covers too many cells (or is inside out) and the tree must be asked.
    template <class Visit>
    bool ForEachLeafIn(const unsigned short (&qLow)[3], const unsigned short (&qHigh)[3], Visit&& visit) const;

    struct Leaf {
        btVector3 corners[3];            // as the tree's search hands them out
        unsigned short low[3], high[3];  // the leaf's quantised box
        int part = 0, triangle = 0;
    };

    int CellX(unsigned short q) const { return q / cellWidthX; }
    int CellZ(unsigned short q) const { return q / cellWidthZ; }

    // What Bullet's ray test works out of a triangle before it looks at the ray.
    struct Plane {
        btVector3 normal;                // (b - a) x (c - a), not unit
        btVector3 unit;                  // normal made unit as the test does it
        btScalar offset = 0;             // a . normal
        btScalar tolerance = 0;          // how far outside an edge still counts, scaled by the area
    };

    const btBvhTriangleMeshShape* shape;
    const btQuantizedBvh* tree = nullptr;      // null: every search goes to the shape
    std::vector<Leaf> leaves;                  // in the tree's order
    std::vector<Plane> planes;                 // one per leaf
    std::vector<std::uint32_t> cellStart;      // per cell, into members; one more at the end
    std::vector<std::uint32_t> members;        // leaf indices, ascending within each cell
    int cellsX = 1, cellsZ = 1;
    int cellWidthX = 65536, cellWidthZ = 65536;   // in quantised units
};

} // namespace gw::detail
