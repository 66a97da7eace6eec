// Controller sweeps skip Bullet's cast against a mesh's walls where the mesh's cells say the cast
// can meet no triangle. The battles stay the same only if Bullet's cast would then have met nothing:
// checked here, with Bullet's cast kept as the reference (its tree walk and its result), on capsule
// sweeps like a move's over a ground with cliffs, turned and lifted as a stage may place it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/TriangleCells.h"

namespace gw::detail {
namespace {

struct CountTriangles final : btTriangleCallback {
    int count = 0;
    void processTriangle(btVector3*, int, int) override { ++count; }
};

struct AnyHit final : btCollisionWorld::ConvexResultCallback {
    bool hit = false;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override
    {
        hit = true;
        return result.m_hitFraction;
    }
};

TEST(TriangleCellsCast, BulletsCastMeetsNothingWhereTheCellsSayItCannot)
{
    // Rolling ground 40 m square in half-metre squares, with a few cliffs: the kind of triangles a
    // terrain's walls are made of, and the wide flat stretches between them.
    std::mt19937 random(20261228);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const int side = 80;
    const auto height = [](float x, float z) {
        const float cliff = (std::fmod(std::fabs(x) + 3, 11.0f) < 0.5f) ? 3.0f : 0.0f;
        return 0.6f * std::sin(0.3f * x) * std::cos(0.2f * z) + cliff;
    };
    std::vector<float> vertices;
    std::vector<int> indices;
    for (int r = 0; r <= side; ++r) {
        for (int c = 0; c <= side; ++c) {
            const float x = -20 + 0.5f * c, z = -20 + 0.5f * r;
            vertices.insert(vertices.end(), {x, height(x, z), z});
        }
    }
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int a = r * (side + 1) + c, b = a + 1, d = a + side + 1, e = d + 1;
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    }
    btTriangleIndexVertexArray array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                     static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(float));
    btBvhTriangleMeshShape mesh(&array, true);
    const TriangleCells cells(mesh);
    btCapsuleShape capsule(0.4f, 1.0f);

    int clear = 0, cast = 0;
    for (int round = 0; round < 20000; ++round) {
        const btTransform pose(btQuaternion(btVector3(0, 1, 0), uniform(-3.2f, 3.2f)),
                               btVector3(uniform(-5, 5), uniform(-1, 1), uniform(-5, 5)));
        btCollisionObject ground;
        ground.setCollisionShape(&mesh);
        ground.setWorldTransform(pose);
        // A capsule a step over the ground or higher, moving up to half a metre sideways, now and
        // then a little up or down as well.
        const float x = uniform(-22, 22), z = uniform(-22, 22);
        const btVector3 from = pose * btVector3(x, height(x, z) + 0.9f + uniform(0, 2.5f), z);
        btVector3 motion(uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f));
        if (round % 3 == 0) motion.setY(uniform(-0.3f, 0.3f));
        const btVector3 to = from + motion;

        const bool mayMeet = cells.MayMeetCast(capsule, from, to, pose);
        // Bullet's walk of the tree, given what its cast gives it.
        const btTransform toLocal = pose.inverse();
        btVector3 boxLow, boxHigh;
        capsule.getAabb(btTransform(toLocal.getBasis()), boxLow, boxHigh);
        CountTriangles walked;
        mesh.performConvexcast(&walked, toLocal * from, toLocal * to, boxLow, boxHigh);
        AnyHit bullet;
        btCollisionWorld::objectQuerySingle(&capsule, btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &ground, &mesh, pose, bullet, 0);
        if (mayMeet) {
            ++cast;
            continue;
        }
        ++clear;
        ASSERT_EQ(walked.count, 0) << "round " << round;
        ASSERT_FALSE(bullet.hit) << "round " << round;
    }
    EXPECT_GT(clear, 20000 / 10) << "sweeps high enough over the ground need no cast";
    EXPECT_GT(cast, 20000 / 10) << "the ones close to it do";
}

} // namespace
} // namespace gw::detail
