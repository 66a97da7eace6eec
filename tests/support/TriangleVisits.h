#pragma once
// What a search of Bullet's triangles handed out, in order: part, triangle and corners, for the
// tests that compare our cell index with Bullet's own tree walk.

#include <vector>

#include <btBulletCollisionCommon.h>

namespace gw::test {

struct TriangleVisit {
    int part, triangle;
    float corners[9];
    bool operator==(const TriangleVisit&) const = default;
};

struct RecordTriangles final : btTriangleCallback {
    std::vector<TriangleVisit> visits;
    void processTriangle(btVector3* triangle, int part, int index) override
    {
        TriangleVisit v{part, index, {}};
        for (int c = 0; c < 3; ++c) {
            for (int axis = 0; axis < 3; ++axis) v.corners[3 * c + axis] = triangle[c][axis];
        }
        visits.push_back(v);
    }
};

} // namespace gw::test
