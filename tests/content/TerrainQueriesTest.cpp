// A controller's queries of a terrain take shortcuts past Bullet's own: its ground probes test the
// triangles the cells hand out with the parts of Bullet's ray test that depend on the triangle alone
// worked out once, and its sweeps leave a mesh out before the cast's set-up when no leaf of its
// cells lies near the capsule's way. The battles stay the same only if neither changes what Bullet
// would report: checked here on the ground and the walls of every stage, with Bullet's search and
// tests kept as the reference, bit for bit, ties between triangles included (a probe onto a shared
// edge or corner takes the first triangle Bullet's search meets).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "content/StageGrounds.h"
#include "platform/physics/bullet/MeshCast.h"
#include "support/TriangleVisits.h"

namespace gw {
namespace {

using test::RecordHits;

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

TEST(TerrainQueries, SweepsReportWhatBulletsCastReportsOnEveryStage)
{
    const test::StageGrounds stages("terrain-queries");
    ASSERT_GE(stages.meshes.size(), 7u) << "a ground for each of the seven stages";
    std::mt19937 random(20261227);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (std::size_t m = 0; m < stages.meshes.size(); ++m) {
        for (const bool steepOnly : {true, false}) {
            SCOPED_TRACE("ground " + std::to_string(m) + (steepOnly ? ", walls" : ", whole"));
            const TriangleMesh& mesh = *stages.meshes[m];
            const test::StageGround ground(mesh, steepOnly);
            if (!ground.shape) continue;   // a stage without walls
            int met = 0, clear = 0;
            const int rounds = steepOnly ? 3000 : 600;
            for (int round = 0; round < rounds; ++round) {
                // Placed as the stages place their terrain (moved, not turned), now and then turned.
                const btTransform pose(round % 7 == 0 ? btQuaternion(btVector3(0, 1, 0), uniform(-3.2f, 3.2f))
                                                      : btQuaternion::getIdentity(),
                                       round % 3 == 0 ? btVector3(uniform(-5, 5), uniform(-1, 1), uniform(-5, 5))
                                                      : btVector3(0, 0, 0));
                btCollisionObject object;
                object.setCollisionShape(ground.shape.get());
                object.setWorldTransform(pose);
                // A unit's or a horse's capsule a step over the ground, moving sideways as a move
                // does, near the steep triangles half the time.
                btCapsuleShape capsule(round % 3 == 0 ? 0.9f : 0.4f, 1.0f);
                const int steep = ground.indices[3 * (random() % (ground.indices.size() / 3))];
                const Vector3& near = mesh.positions[static_cast<std::size_t>(steep)];
                const Vector3& any = mesh.positions[random() % mesh.positions.size()];
                const Vector3& base = round % 2 == 0 ? near : any;
                const btVector3 from = pose * btVector3(base.x + uniform(-1.5f, 1.5f), base.y + uniform(0.5f, 2),
                                                        base.z + uniform(-1.5f, 1.5f));
                btVector3 motion(uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f));
                if (round % 5 == 0) motion.setY(uniform(-0.3f, 0.3f));
                const btTransform start(btMatrix3x3::getIdentity(), from), end(btMatrix3x3::getIdentity(), from + motion);
                RecordHits bullet, ours;
                btCollisionWorld::objectQuerySingle(&capsule, start, end, &object, ground.shape.get(), pose, bullet, 0);
                // As a controller's sweep makes it: no cast where the way is clear of the cells.
                const btVector3 extent(capsule.getRadius(), capsule.getRadius() + capsule.getHalfHeight(),
                                       capsule.getRadius());
                btVector3 low = from - extent, high = from + extent;
                low.setMin(from + motion - extent);
                high.setMax(from + motion + extent);
                if (detail::CapsuleWayClearOfMesh(low, high, object, *ground.cells)) {
                    ++clear;
                } else {
                    detail::CastAgainstMesh(capsule, start, end, object, *ground.cells, ours);
                }
                ASSERT_EQ(ours.values.size(), bullet.values.size()) << "round " << round;
                ASSERT_TRUE(ours.values.empty() ||
                            std::memcmp(ours.values.data(), bullet.values.data(), ours.values.size() * sizeof(float)) == 0)
                    << "round " << round;
                met += bullet.values.empty() ? 0 : 1;
            }
            EXPECT_GT(met, rounds / 20) << "some sweeps met the triangles";
            if (steepOnly) {
                EXPECT_GT(clear, rounds / 4) << "and many passed clear of the cells";
            }
        }
    }
}

} // namespace
} // namespace gw
