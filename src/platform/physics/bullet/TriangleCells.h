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

    // As shape.processAllTriangles(&callback, low, high): the box is in the mesh's own frame.
    void ProcessTriangles(btTriangleCallback& callback, const btVector3& low, const btVector3& high) const;

    // Whether that search would hand out any triangle at all.
    bool AnyWithin(const btVector3& low, const btVector3& high) const;

    // Whether Bullet's cast of `shape`, not turning, from `from` to `to` (world) against the mesh
    // placed at `pose` may meet a triangle at all. Its walk of the tree reaches only the leaves whose
    // boxes overlap the box of the segment widened by the shape's box, quantised as the tree's: where
    // no leaf's box overlaps a slightly larger box, it reaches none and reports nothing.
    bool MayMeetCast(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                     const btTransform& pose) const;

    // A search covering more cells than this goes to the tree, which is then the cheaper way.
    static constexpr int MaxCellsPerSearch = 16;

private:
    struct Leaf {
        btVector3 corners[3];            // as the tree's search hands them out
        unsigned short low[3], high[3];  // the leaf's quantised box
        int part = 0, triangle = 0;
    };

    int CellX(unsigned short q) const { return q / cellWidthX; }
    int CellZ(unsigned short q) const { return q / cellWidthZ; }

    const btBvhTriangleMeshShape* shape;
    const btQuantizedBvh* tree = nullptr;      // null: every search goes to the shape
    std::vector<Leaf> leaves;                  // in the tree's order
    std::vector<std::uint32_t> cellStart;      // per cell, into members; one more at the end
    std::vector<std::uint32_t> members;        // leaf indices, ascending within each cell
    int cellsX = 1, cellsZ = 1;
    int cellWidthX = 65536, cellWidthZ = 65536;   // in quantised units
};

} // namespace gw::detail
