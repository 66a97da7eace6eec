/*
 * Copies the leaves of a mesh shape's quantised tree into flat tables and answers box, ray and
 * cast searches from them. The constructor reads each leaf's corners, works out its plane and
 * files its index under the cells its box covers. A search quantises its box, has ForEachLeafIn
 * visit the leaves of the covered cells, then compares boxes leaf by leaf, since cells are coarse
 * and ignore height. Where the tables cannot serve, the shape walks its tree instead. Searches
 * only read the tables.
 */
#include "platform/physics/bullet/TriangleCells.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace gw::detail {

namespace {

// The corners of one triangle as the tree's search reads them from the mesh: the last first, each
// multiplied by the mesh's scaling.
bool ReadCorners(const btStridingMeshInterface& mesh, int part, int triangle, btVector3 (&corners)[3])
{
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, stride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase, indexStride,
                                          faceCount, indexType, part);
    // Other formats, such as double vertices, are refused rather than converted; the constructor
    // then leaves the whole mesh to the shape.
    const bool readable = vertexType == PHY_FLOAT && (indexType == PHY_INTEGER || indexType == PHY_SHORT) &&
                          triangle >= 0 && triangle < faceCount;
    if (readable) {
        const unsigned char* face = indexBase + static_cast<std::ptrdiff_t>(triangle) * indexStride;
        const btVector3& scaling = mesh.getScaling();
        for (int j = 2; j >= 0; --j) {
            const int index = indexType == PHY_SHORT ? reinterpret_cast<const unsigned short*>(face)[j]
                                                     : reinterpret_cast<const int*>(face)[j];
            const float* v = reinterpret_cast<const float*>(vertexBase + static_cast<std::ptrdiff_t>(index) * stride);
            corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
        }
    }
    // Reached for refused triangles too, so each lock is matched by its unlock; an early return
    // above would skip it.
    mesh.unLockReadOnlyVertexBase(part);
    return readable;
}

} // namespace

// Each early return leaves `tree` null, which sends every search to the shape.
TriangleCells::TriangleCells(btBvhTriangleMeshShape& meshShape) : shape(&meshShape)
{
    btOptimizedBvh* bvh = meshShape.getOptimizedBvh();
    if (!bvh || !bvh->isQuantized()) return;
    const auto& nodes = bvh->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    // The root's escape index is the size of the whole tree; the array may hold unused nodes past it.
    const int used = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    const btStridingMeshInterface& mesh = *meshShape.getMeshInterface();
    // Bullet stores these nodes depth first, so a plain scan that skips the inner nodes meets the
    // leaves in the order of the tree's walk.
    for (int i = 0; i < used && i < nodes.size(); ++i) {
        const btQuantizedBvhNode& node = nodes[i];
        if (!node.isLeafNode()) continue;
        Leaf leaf;
        std::copy(std::begin(node.m_quantizedAabbMin), std::end(node.m_quantizedAabbMin), leaf.low);
        std::copy(std::begin(node.m_quantizedAabbMax), std::end(node.m_quantizedAabbMax), leaf.high);
        leaf.part = node.getPartId();
        leaf.triangle = node.getTriangleIndex();
        // One unreadable triangle gives up the whole filing: tables with a gap would silently lose
        // that triangle from searches.
        if (!ReadCorners(mesh, leaf.part, leaf.triangle, leaf.corners)) {
            leaves.clear();
            return;
        }
        leaves.push_back(leaf);
    }
    if (leaves.empty()) return;
    planes.reserve(leaves.size());
    for (const Leaf& leaf : leaves) {
        Plane plane;
        plane.normal = (leaf.corners[1] - leaf.corners[0]).cross(leaf.corners[2] - leaf.corners[0]);
        plane.offset = leaf.corners[0].dot(plane.normal);
        plane.tolerance = plane.normal.length2();
        // The tolerance is negative, so a point slightly outside an edge still passes. Legs of 2
        // and 3 at a right angle give a normal of length 6, a squared length of 36 and a tolerance
        // of -0.0036.
        plane.tolerance *= btScalar(-0.0001);
        // A triangle without area has no normal: both ends of a ray lie on its plane, and the test
        // never reaches its unit normal.
        plane.unit = plane.normal.length2() > 0 ? plane.normal.normalized() : btVector3(0, 0, 0);
        planes.push_back(plane);
    }

    // About two triangles a cell: one square of a height grid.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(leaves.size()) / 2)), 1, 1024);
    cellsX = cellsZ = side;
    // Rounded up so that the largest quantised value, 65535, stays inside the grid. With 200
    // leaves there are 10 cells a side, each 6554 wide, and 65535 / 6554 is 9; a width of 6553
    // would give 10, one past the end.
    cellWidthX = (65536 + cellsX - 1) / cellsX;
    cellWidthZ = (65536 + cellsZ - 1) / cellsZ;
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(cellsX * cellsZ) + 1, 0);
    // Counting and filling share this loop, so the room counted for a cell is exactly what gets
    // written there.
    const auto forCells = [&](const Leaf& leaf, auto&& visit) {
        for (int z = CellZ(leaf.low[2]); z <= CellZ(leaf.high[2]); ++z) {
            for (int x = CellX(leaf.low[0]); x <= CellX(leaf.high[0]); ++x) visit(static_cast<std::size_t>(z * cellsX + x));
        }
    };
    for (const Leaf& leaf : leaves) forCells(leaf, [&](std::size_t cell) { ++counts[cell + 1]; });
    // Counts were stored one place up, so the running sum turns them into starts: cells with 2, 0
    // and 3 members become 0, 2, 2, 5.
    for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    // Copied before the fill below, which advances `counts` as write positions and so destroys the
    // starts.
    cellStart = counts;
    members.resize(cellStart.back());
    // Going through the leaves in order keeps each cell's list ascending, which the merge in
    // ForEachLeafIn relies on.
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        forCells(leaves[i], [&](std::size_t cell) { members[counts[cell]++] = static_cast<std::uint32_t>(i); });
    }
    // Set last, because the searches take a non-null tree to mean that all tables are complete.
    tree = bvh;
}

bool TriangleCells::AnyWithin(const btVector3& low, const btVector3& high) const
{
    if (tree) {
        unsigned short qLow[3], qHigh[3];
        // The last argument chooses the rounding, down for the low corner and up for the high one,
        // so rounding never shrinks the box.
        tree->quantizeWithClamp(qLow, low, 0);
        tree->quantizeWithClamp(qHigh, high, 1);
        bool found = false;
        const bool filed = ForEachLeafIn(qLow, qHigh, [&](const Leaf& leaf) {
            found = found || testQuantizedAabbAgainstQuantizedAabb(qLow, qHigh, leaf.low, leaf.high);
        });
        // A refused box has visited no leaf, so `found` says nothing yet and the full search below
        // must decide.
        if (filed) return found;
    }
    struct Any final : btTriangleCallback {
        bool found = false;
        void processTriangle(btVector3*, int, int) override { found = true; }
    } any;
    ProcessTriangles(any, low, high);
    return any.found;
}

// Refuses only before the first visit, so a caller can fall back to the tree without handing out a
// triangle twice. The y range is not looked at: visitors must compare the boxes themselves.
template <class Visit>
bool TriangleCells::ForEachLeafIn(const unsigned short (&qLow)[3], const unsigned short (&qHigh)[3], Visit&& visit) const
{
    const int x0 = CellX(qLow[0]), x1 = CellX(qHigh[0]), z0 = CellZ(qLow[2]), z1 = CellZ(qHigh[2]);
    const int cellCount = (x1 - x0 + 1) * (z1 - z0 + 1);
    // A box turned inside out still meets the leaves that straddle it in the tree's test.
    if (x1 < x0 || z1 < z0 || cellCount > MaxCellsPerSearch) return false;
    // A single cell's list is already ascending and free of duplicates, so it needs no merge.
    if (cellCount == 1) {
        const std::size_t cell = static_cast<std::size_t>(z0 * cellsX + x0);
        for (std::uint32_t m = cellStart[cell]; m < cellStart[cell + 1]; ++m) visit(leaves[members[m]]);
        return true;
    }
    // A leaf filed in several of the cells is met in each: merge their ascending lists, once each.
    const std::uint32_t* next[MaxCellsPerSearch];
    // One slot per covered cell is enough, as the cell count was checked above.
    const std::uint32_t* end[MaxCellsPerSearch];
    int lists = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(z * cellsX + x);
            if (cellStart[cell] == cellStart[cell + 1]) continue;
            next[lists] = members.data() + cellStart[cell];
            end[lists] = members.data() + cellStart[cell + 1];
            ++lists;
        }
    }
    for (;;) {
        int smallest = -1;
        for (int l = 0; l < lists; ++l) {
            if (next[l] != end[l] && (smallest < 0 || *next[l] < *next[smallest])) smallest = l;
        }
        if (smallest < 0) return true;
        const std::uint32_t index = *next[smallest];
        // Every list showing this leaf moves on together, not just the one it was picked from.
        // Lists 3, 7 and 3, 5 thus give 3, 5, 7.
        for (int l = 0; l < lists; ++l) {
            if (next[l] != end[l] && *next[l] == index) ++next[l];
        }
        visit(leaves[index]);
    }
}

void TriangleCells::ProcessTriangles(btTriangleCallback& callback, const btVector3& low, const btVector3& high) const
{
    if (!tree) {
        // The qualified name bypasses virtual dispatch, so Bullet's own walk runs even if the
        // shape's class overrides this method.
        shape->btBvhTriangleMeshShape::processAllTriangles(&callback, low, high);
        return;
    }
    unsigned short qLow[3], qHigh[3];
    tree->quantizeWithClamp(qLow, low, 0);
    tree->quantizeWithClamp(qHigh, high, 1);
    const bool filed = ForEachLeafIn(qLow, qHigh, [&](const Leaf& leaf) {
        if (!testQuantizedAabbAgainstQuantizedAabb(qLow, qHigh, leaf.low, leaf.high)) return;
        btVector3 corners[3] = {leaf.corners[0], leaf.corners[1], leaf.corners[2]};   // callbacks may write them
        callback.processTriangle(corners, leaf.part, leaf.triangle);
    });
    if (!filed) shape->btBvhTriangleMeshShape::processAllTriangles(&callback, low, high);
}

// `fraction` is both the limit going in and the result coming out; on a miss neither it nor
// `normal` is changed.
bool TriangleCells::RayTest(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) const
{
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    bool hit = false;
    if (tree) {
        unsigned short qLow[3], qHigh[3];
        tree->quantizeWithClamp(qLow, low, 0);
        tree->quantizeWithClamp(qHigh, high, 1);
        // Bullet's test step for step, each comparison as it makes it (NaN fails them alike).
        const bool filed = ForEachLeafIn(qLow, qHigh, [&](const Leaf& leaf) {
            if (!testQuantizedAabbAgainstQuantizedAabb(qLow, qHigh, leaf.low, leaf.high)) return;
            // The index comes from the leaf's address, so ForEachLeafIn must pass references into
            // `leaves`, never copies.
            const Plane& plane = planes[static_cast<std::size_t>(&leaf - leaves.data())];
            btScalar distA = plane.normal.dot(from);
            distA -= plane.offset;
            btScalar distB = plane.normal.dot(to);
            distB -= plane.offset;
            if (distA * distB >= btScalar(0.0)) return;   // both ends on one side
            // The ends have opposite signs here: distances of 3 and -1 put the crossing at 3 / 4
            // of the segment.
            const btScalar distance = distA / (distA - distB);
            // Strictly nearer only, so of two triangles hit at the same fraction the earlier in
            // tree order wins.
            if (!(distance < fraction)) return;
            btVector3 point;
            point.setInterpolate3(from, to, distance);
            // The crossing point is inside when the cross products of successive corner offsets
            // all point along the normal, give or take the tolerance.
            const btVector3 toA = leaf.corners[0] - point, toB = leaf.corners[1] - point;
            if (!(toA.cross(toB).dot(plane.normal) >= plane.tolerance)) return;
            const btVector3 toC = leaf.corners[2] - point;
            if (!(toB.cross(toC).dot(plane.normal) >= plane.tolerance)) return;
            if (!(toC.cross(toA).dot(plane.normal) >= plane.tolerance)) return;
            fraction = distance;
            normal = distA <= btScalar(0.0) ? -plane.unit : plane.unit;
            hit = true;
        });
        if (filed) return hit;
    }
    struct Nearest final : btTriangleRaycastCallback {
        using btTriangleRaycastCallback::btTriangleRaycastCallback;
        btVector3 normal{0, 0, 0};
        bool hit = false;
        btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int, int) override
        {
            normal = hitNormalLocal;
            hit = true;
            // Bullet takes the returned value as its new limit, so later triangles must be nearer
            // to be reported.
            return hitFraction;
        }
    } ray(from, to);
    ray.m_hitFraction = fraction;
    shape->btBvhTriangleMeshShape::processAllTriangles(&ray, low, high);
    if (!ray.hit) return false;
    fraction = ray.m_hitFraction;
    normal = ray.normal;
    return true;
}

void TriangleCells::ProcessCastTriangles(btTriangleCallback& callback, const btVector3& raySource,
                                         const btVector3& rayTarget, const btVector3& aabbMin,
                                         const btVector3& aabbMax) const
{
    if (!tree) {
        const_cast<btBvhTriangleMeshShape*>(shape)->performConvexcast(&callback, raySource, rayTarget, aabbMin, aabbMax);
        return;
    }
    // The walk's own set-up, step for step, so that every test below comes out as the walk's; the
    // ray's part only once a leaf's box passes, as most casts meet none.
    btVector3 rayLow = raySource, rayHigh = raySource;
    rayLow.setMin(rayTarget);
    rayHigh.setMax(rayTarget);
    // The cast shape's box reaches from aabbMin to aabbMax around the moving point, so the
    // segment's box grows by both to cover the whole sweep.
    rayLow += aabbMin;
    rayHigh += aabbMax;
    unsigned short qLow[3], qHigh[3];
    tree->quantizeWithClamp(qLow, rayLow, 0);
    tree->quantizeWithClamp(qHigh, rayHigh, 1);
    bool rayReady = false;
    btVector3 direction;
    btScalar lambdaMax = 0;
    unsigned int sign[3] = {0, 0, 0};
    const auto prepareRay = [&] {
        direction = rayTarget - raySource;
        direction.safeNormalize();
        lambdaMax = direction.dot(rayTarget - raySource);
        direction[0] = direction[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[0];
        direction[1] = direction[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[1];
        direction[2] = direction[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[2];
        for (int axis = 0; axis < 3; ++axis) sign[axis] = direction[axis] < 0.0;
        rayReady = true;
    };
    // The walk reaches a leaf when its box and the ray's test pass there; they pass at every node
    // above it then too, as each node's box holds its children's.
    const bool filed = ForEachLeafIn(qLow, qHigh, [&](const Leaf& leaf) {
        if (!testQuantizedAabbAgainstQuantizedAabb(qLow, qHigh, leaf.low, leaf.high)) return;
        if (!rayReady) prepareRay();
        btVector3 bounds[2] = {tree->unQuantize(leaf.low), tree->unQuantize(leaf.high)};
        // Widening the leaf's box by the cast box lets a bare ray stand for the moving box: a leaf
        // from 2 to 3 and a cast box from -0.5 to 0.5 give 1.5 to 3.5. The corners swap roles, the
        // maximum coming off the low side.
        bounds[0] -= aabbMax;
        bounds[1] -= aabbMin;
        btScalar param = 1.0;
        if (!btRayAabb2(raySource, direction, sign, bounds, param, 0.0f, lambdaMax)) return;
        // A copy again, so a callback that writes to the corners cannot alter the stored leaf.
        btVector3 corners[3] = {leaf.corners[0], leaf.corners[1], leaf.corners[2]};
        callback.processTriangle(corners, leaf.part, leaf.triangle);
    });
    if (!filed) {
        const_cast<btBvhTriangleMeshShape*>(shape)->performConvexcast(&callback, raySource, rayTarget, aabbMin, aabbMax);
    }
}

} // namespace gw::detail
