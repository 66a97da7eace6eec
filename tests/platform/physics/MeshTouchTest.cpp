// The trigger pass tells whether a trigger touches a mesh by running Bullet's own per-triangle test
// over the triangles that the mesh's cells hand out, skipping those a separating axis proves apart
// and stopping at the first that touches. The battles stay the same only if that answers as Bullet's
// contact test of the pair does: checked here, with that test kept as the reference, on the game's
// trigger shapes resting on, cutting into and hovering over a rolling ground, near the origin and
// 3.5 km out, the mesh placed as it comes and turned and lifted.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/MeshTouch.h"
#include "support/TestGround.h"

namespace gw::detail {
namespace {

using test::TestGround;

// Touching as the trigger pass counts it: a contact point whose distance is not above zero.
struct Touch final : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (!(point.getDistance() > 0)) touched = true;
        return 0;
    }
};

TEST(MeshTouch, AnswersAsBulletsContactTestOfThePair)
{
    std::mt19937 random(20261226);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    btDefaultCollisionConfiguration configuration;
    FilteringDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);

    for (const float origin : {0.0f, 3500.0f}) {
        const TestGround ground(origin, -origin);
        for (const bool placed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ground at " << origin << (placed ? ", turned and lifted" : ""));
            const btTransform pose = placed ? btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(3, 2, -1))
                                            : btTransform::getIdentity();
            btCollisionObject mesh;
            mesh.setCollisionShape(ground.shape.get());
            mesh.setWorldTransform(pose);
            int touched = 0, apart = 0;
            for (int round = 0; round < 4000; ++round) {
                // An arrow at any angle, a boulder's or a tower's sphere, a marker's capsule, a box.
                std::unique_ptr<btCollisionShape> shape;
                btQuaternion turn = btQuaternion::getIdentity();
                float reach = 0;
                switch (round % 4) {
                case 0: {
                    auto box = std::make_unique<btBoxShape>(btVector3(0.4f, 0.06f, 0.06f));
                    box->setMargin(0.03f);
                    turn = btQuaternion(btVector3(uniform(-1, 1), uniform(-1, 1), uniform(0.1f, 1)).normalized(),
                                        uniform(-3.2f, 3.2f));
                    shape = std::move(box);
                    reach = 0.4f;
                    break;
                }
                case 1:
                    reach = uniform(0.3f, 2.5f);
                    shape = std::make_unique<btSphereShape>(reach);
                    break;
                case 2:
                    shape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
                    reach = 1.0f;
                    break;
                default:
                    shape = std::make_unique<btBoxShape>(btVector3(uniform(0.2f, 2), uniform(0.2f, 1), uniform(0.2f, 2)));
                    turn = btQuaternion(btVector3(0, 1, 0), uniform(-3.2f, 3.2f));
                    reach = 2;
                    break;
                }
                const float x = origin + uniform(-19, 19), z = -origin + uniform(-19, 19);
                const btVector3 at(x, ground.HeightAt(x, z) + uniform(-reach, 1.5f * reach), z);
                btCollisionObject trigger;
                trigger.setCollisionShape(shape.get());
                trigger.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                trigger.setWorldTransform(pose * btTransform(turn, at));

                Touch bullet;
                world.contactPairTest(&trigger, &mesh, bullet);
                const bool ours = ConvexTouchesMesh(world, trigger, mesh, *ground.cells);
                ASSERT_EQ(ours, bullet.touched) << "round " << round;
                (bullet.touched ? touched : apart) += 1;
            }
            EXPECT_GT(touched, 4000 / 5) << "many shapes touched the ground";
            EXPECT_GT(apart, 4000 / 5) << "and many did not";
        }
    }
}

} // namespace
} // namespace gw::detail
