// A controller's ground probes of a terrain test the triangles the cells hand out with the parts of
// Bullet's ray test that depend on the triangle alone worked out once. The battles stay the same
// only if that changes nothing Bullet's test would report: checked here on the ground of every
// stage, with Bullet's search and test kept as the reference, bit for bit, ties between triangles
// included (a probe onto a shared edge or corner takes the first triangle Bullet's search meets).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "content/StageGrounds.h"

namespace gw {
namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const btVector3& a, const btVector3& b)
{
    return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

// The ground probe as it was: Bullet's ray test on what the tree's search of the segment's box hands out.
struct BulletRay final : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int, int index) override
    {
        normal = hitNormalLocal;
        triangle = index;
        return hitFraction;
    }
};

struct Bounds {
    btVector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
};

Bounds BoundsOf(const TriangleMesh& mesh)
{
    Bounds b;
    for (const Vector3& p : mesh.positions) {
        b.low.setMin({p.x, p.y, p.z});
        b.high.setMax({p.x, p.y, p.z});
    }
    return b;
}

TEST(TerrainQueries, GroundProbesReportWhatBulletsRayTestReportsOnEveryStage)
{
    const test::StageGrounds stages("terrain-queries");
    ASSERT_GE(stages.meshes.size(), 7u) << "a ground for each of the seven stages";
    std::mt19937 random(20261226);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (std::size_t m = 0; m < stages.meshes.size(); ++m) {
        SCOPED_TRACE("ground " + std::to_string(m));
        const TriangleMesh& mesh = *stages.meshes[m];
        const test::StageGround ground(mesh, false);
        const Bounds bounds = BoundsOf(mesh);
        int hits = 0, ties = 0;
        for (int i = 0; i < 6000; ++i) {
            // Over a corner of the grid, over the middle of an edge (both shared by neighbouring
            // triangles), or anywhere over the ground and a little past it.
            const std::size_t t = 3 * (random() % (mesh.indices.size() / 3));
            const Vector3& a = mesh.positions[mesh.indices[t]];
            const Vector3& b = mesh.positions[mesh.indices[t + (i % 2 == 0 ? 1 : 2)]];
            btVector3 at(a.x, a.y, a.z);
            const int where = i % 4;
            if (where == 1) at = btVector3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
            if (where >= 2) at += btVector3(uniform(-2, 2), 0, uniform(-2, 2));
            if (i % 9 == 0) {
                at = btVector3(uniform(bounds.low.x() - 3, bounds.high.x() + 3), at.y(),
                               uniform(bounds.low.z() - 3, bounds.high.z() + 3));
            }
            btVector3 from = at + btVector3(0, uniform(0.3f, 3), 0), to = at - btVector3(0, uniform(0.2f, 1.5f), 0);
            switch (i % 7) {
            case 3: std::swap(from, to); break;                                           // from below
            case 5: to = from + btVector3(uniform(-3, 3), uniform(-20, 0), uniform(-3, 3)); break;   // a steep tap
            case 6: to = from + btVector3(uniform(-40, 40), uniform(-5, 0), uniform(-40, 40)); break;   // past the cells
            default: break;
            }
            // Another collider may already have been hit nearer.
            const btScalar start = i % 5 == 0 ? uniform(0.2f, 1) : 1;

            BulletRay bullet(from, to);
            bullet.m_hitFraction = start;
            btVector3 low = from, high = from;
            low.setMin(to);
            high.setMax(to);
            ground.shape->processAllTriangles(&bullet, low, high);
            const bool bulletHit = bullet.m_hitFraction < start;

            btScalar fraction = start;
            btVector3 normal(0, 0, 0);
            const bool hit = ground.cells->RayTest(from, to, fraction, normal);
            ASSERT_EQ(hit, bulletHit) << "ray " << i;
            if (!hit) continue;
            ASSERT_TRUE(SameBits(fraction, bullet.m_hitFraction)) << "ray " << i << ": " << fraction << " against "
                                                                  << bullet.m_hitFraction;
            ASSERT_TRUE(SameBits(normal, bullet.normal)) << "ray " << i << ", triangle " << bullet.triangle;
            ++hits;
            ties += where < 2 ? 1 : 0;
        }
        EXPECT_GT(hits, 6000 / 2) << "most probes met the ground";
        EXPECT_GT(ties, 6000 / 5) << "many on a corner or an edge";
    }
}

} // namespace
} // namespace gw
