#pragma once
// What a search of Bullet's triangles handed out, in order: part, triangle and corners, and what a
// cast against them reported, for the tests that compare our cell index with Bullet's own tree walk.

#include <cstring>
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

// Every result a cast reports, bit for bit, taking the nearest as a controller's sweep does.
struct RecordHits final : btCollisionWorld::ConvexResultCallback {
    std::vector<float> values;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override
    {
        values.insert(values.end(), {result.m_hitFraction, result.m_hitNormalLocal.x(), result.m_hitNormalLocal.y(),
                                     result.m_hitNormalLocal.z(), result.m_hitPointLocal.x(), result.m_hitPointLocal.y(),
                                     result.m_hitPointLocal.z(),
                                     static_cast<float>(result.m_localShapeInfo->m_triangleIndex)});
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
    bool operator==(const RecordHits& other) const
    {
        return values.size() == other.values.size() &&
               (values.empty() || std::memcmp(values.data(), other.values.data(), values.size() * sizeof(float)) == 0);
    }
};

} // namespace gw::test
