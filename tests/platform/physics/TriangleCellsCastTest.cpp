// Controller sweeps against a mesh go through its cells instead of Bullet's walk of its tree, and
// skip the triangles that a separating axis proves clear of the capsule's way. The battles stay the
// same only if that changes nothing Bullet's cast reports: checked here, with Bullet's walk and cast
// kept as the reference, on capsule sweeps like a move's over a ground with slopes and cliffs and
// over its steep triangles alone, turned and lifted as a stage may place it.
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/MeshCast.h"
#include "platform/physics/bullet/TriangleCells.h"
#include "support/TriangleVisits.h"

namespace gw::detail {
namespace {

using test::RecordHits;
using test::RecordTriangles;
using test::TriangleVisit;

float Height(float x, float z)
{
    const float cliff = std::fmod(std::fabs(x) + 3, 11.0f) < 0.5f ? 3.0f : 0.0f;
    return 1.5f * std::sin(0.3f * x) * std::cos(0.2f * z) + cliff;
}

// Rolling ground 40 m square in half-metre squares, with slopes and a few cliffs; `steepOnly` keeps
// only what a terrain's walls are made of.
struct Ground {
    explicit Ground(bool steepOnly)
    {
        const int side = 80;
        for (int r = 0; r <= side; ++r) {
            for (int c = 0; c <= side; ++c) {
                const float x = -20 + 0.5f * c, z = -20 + 0.5f * r;
                vertices.insert(vertices.end(), {x, Height(x, z), z});
            }
        }
        const auto at = [&](int i) { return btVector3(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]); };
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                const int a = r * (side + 1) + c, b = a + 1, d = a + side + 1, e = d + 1;
                for (const std::array<int, 3>& t : {std::array<int, 3>{a, d, b}, std::array<int, 3>{b, d, e}}) {
                    const btVector3 normal = (at(t[1]) - at(t[0])).cross(at(t[2]) - at(t[0])).normalized();
                    if (!steepOnly || std::fabs(normal.y()) < std::cos(0.52f)) indices.insert(indices.end(), {t[0], t[1], t[2]});
                }
            }
        }
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             static_cast<int>(3 * sizeof(int)),
                                                             static_cast<int>(vertices.size() / 3), vertices.data(),
                                                             static_cast<int>(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        cells = std::make_unique<TriangleCells>(*shape);
    }
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<TriangleCells> cells;
};

TEST(TriangleCellsCast, SweepsReportWhatBulletsCastReportsInItsOrder)
{
    std::mt19937 random(20261228);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (const bool steepOnly : {false, true}) {
        SCOPED_TRACE(steepOnly ? "steep triangles" : "whole ground");
        const Ground ground(steepOnly);
        int walked = 0, met = 0;
        for (int round = 0; round < 6000; ++round) {
            // Turned, or unturned as the stages place their terrain.
            const btQuaternion turn(btVector3(0, 1, 0), uniform(-3.2f, 3.2f));
            const btTransform pose(round % 5 == 0 ? btQuaternion::getIdentity() : turn,
                                   btVector3(uniform(-5, 5), uniform(-1, 1), uniform(-5, 5)));
            btCollisionObject object;
            object.setCollisionShape(ground.shape.get());
            object.setWorldTransform(pose);
            // A unit's or a horse's capsule from a little into the ground to well over it, moving
            // sideways up to half a metre, now and then up or down too.
            const bool horse = round % 3 == 0;
            btCapsuleShape capsule(horse ? 0.9f : 0.4f, 1.0f);
            const float x = uniform(-22, 22), z = uniform(-22, 22);
            const btVector3 from = pose * btVector3(x, Height(x, z) + uniform(0.3f, 3), z);
            btVector3 motion(uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f));
            if (round % 4 == 0) motion.setY(uniform(-0.3f, 0.3f));
            const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), from + motion);

            // The walk: the same triangles in the same order.
            const btTransform toLocal = pose.inverse();
            btVector3 boxLow, boxHigh;
            capsule.getAabb(btTransform(toLocal.getBasis()), boxLow, boxHigh);
            RecordTriangles tree, cells;
            ground.shape->performConvexcast(&tree, toLocal * start.getOrigin(), toLocal * end.getOrigin(), boxLow, boxHigh);
            ground.cells->ProcessCastTriangles(cells, toLocal * start.getOrigin(), toLocal * end.getOrigin(), boxLow,
                                               boxHigh);
            ASSERT_EQ(cells.visits, tree.visits) << "round " << round;
            walked += tree.visits.empty() ? 0 : 1;

            // The cast: the same results, bit for bit.
            RecordHits bullet, ours;
            btCollisionWorld::objectQuerySingle(&capsule, start, end, &object, ground.shape.get(), pose, bullet, 0);
            CastAgainstMesh(capsule, start, end, object, *ground.cells, ours);
            ASSERT_TRUE(ours == bullet) << "round " << round << ": " << ours.values.size() / 8 << " results against "
                                        << bullet.values.size() / 8;
            met += bullet.values.empty() ? 0 : 1;
        }
        EXPECT_GT(walked, 6000 / 10) << "some sweeps came near the triangles";
        EXPECT_GT(met, 6000 / 20) << "and some met them";
    }
}

} // namespace
} // namespace gw::detail
