// The trigger pass finds the controllers, bodies and triggers on bodies that a trigger's box meets
// in a list of their leaves, not by Bullet's search of the dynamics world's tree. The battles stay the same only if both meet the same objects (the order
// does not matter to the pass): checked here, with Bullet's search kept as the reference, on a crowd
// of controllers and arrows that walk, stand, teleport and are found by boxes of every trigger's
// size, while the broadphase grows their leaves and moves the still ones to its fixed set as it does
// in a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/MoverLeaves.h"

namespace gw::detail {
namespace {

struct Collect final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override
    {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// A crowd of controllers and arrows, each searched as the pass searches them.
void SearchCrowd(int controllerCount, int arrowCount)
{
    std::mt19937 random(20261227);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

    // The objects outlive the world, which lets go of them as it goes.
    std::vector<std::unique_ptr<ColliderProxy>> controllers;
    std::vector<std::unique_ptr<btCollisionObject>> arrows;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    broadphase.m_deferedcollide = true;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    world.setForceUpdateAllAabbs(false);

    const auto place = [&](btCollisionObject& object, const btVector3& at) {
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    };
    for (int i = 0; i < controllerCount; ++i) {
        auto& p = *controllers.emplace_back(std::make_unique<ColliderProxy>());
        p.radius = i % 5 == 0 ? 0.9f : 0.4f;
        p.halfSegment = 0.5f;
        p.shape = std::make_unique<btCapsuleShape>(p.radius, 2 * p.halfSegment);
        p.object.setCollisionShape(p.shape.get());
        p.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        place(p.object, btVector3(uniform(-15, 15), 1, uniform(-15, 15)));
        world.addCollisionObject(&p.object, GroupController, GroupBody);
        p.object.setActivationState(ISLAND_SLEEPING);
    }
    for (int i = 0; i < arrowCount; ++i) {
        auto& shape = shapes.emplace_back(i % 3 == 0 ? static_cast<btCollisionShape*>(new btSphereShape(1.2f))
                                                     : new btBoxShape(btVector3(0.4f, 0.06f, 0.06f)));
        auto& object = *arrows.emplace_back(std::make_unique<btCollisionObject>());
        object.setCollisionShape(shape.get());
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        place(object, btVector3(uniform(-15, 15), uniform(0, 4), uniform(-15, 15)));
        world.addCollisionObject(&object, GroupBodyTrigger, 0);
        object.setActivationState(ISLAND_SLEEPING);
    }

    int met = 0;
    for (int step = 0; step < 300; ++step) {
        // Most walk a few centimetres, some stand, a few jump far (a unit placed anew).
        for (auto& p : controllers) {
            const int what = static_cast<int>(random() % 20);
            if (what < 5) continue;
            btVector3 at = p->object.getWorldTransform().getOrigin();
            at += what == 19 ? btVector3(uniform(-10, 10), 0, uniform(-10, 10))
                             : btVector3(uniform(-0.15f, 0.15f), uniform(-0.02f, 0.02f), uniform(-0.15f, 0.15f));
            place(p->object, at);
            world.updateSingleAabb(&p->object);
        }
        for (auto& arrow : arrows) {
            if (random() % 4 == 0) continue;
            place(*arrow, arrow->getWorldTransform().getOrigin() +
                              btVector3(uniform(-0.4f, 0.4f), uniform(-0.2f, 0.2f), uniform(-0.4f, 0.4f)));
            world.updateSingleAabb(arrow.get());
        }
        broadphase.calculateOverlappingPairs(&dispatcher);

        MoverLeaves movers;
        for (auto& p : controllers) movers.Add(p->object);
        for (auto& arrow : arrows) movers.Add(*arrow);
        movers.Sort();
        for (int query = 0; query < 20; ++query) {
            btVector3 centre(uniform(-16, 16), uniform(-1, 4), uniform(-16, 16));
            float size = query % 4 == 0 ? uniform(2, 8) : uniform(0.05f, 1.5f);
            if (query % 2 == 1) {
                // A small box just off a controller's capsule, where only its grown leaf reaches.
                const ColliderProxy& near = *controllers[random() % controllers.size()];
                size = uniform(0.02f, 0.1f);
                const float off = near.radius + size + uniform(0, 0.15f);
                const float angle = uniform(-3.2f, 3.2f);
                centre = near.object.getWorldTransform().getOrigin() + btVector3(off * std::cos(angle), 0, off * std::sin(angle));
            }
            const btVector3 half(size, uniform(0.05f, 2), size);
            Collect bullet;
            broadphase.aabbTest(centre - half, centre + half, bullet);
            std::vector<btCollisionObject*> ours;
            movers.Gather(centre - half, centre + half, ours);
            std::sort(bullet.found.begin(), bullet.found.end());
            std::sort(ours.begin(), ours.end());
            ASSERT_EQ(ours, bullet.found) << "step " << step << ", query " << query;
            met += bullet.found.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(met, 300 * 20 / 4) << "many boxes met someone";
}

TEST(MoverLeaves, MeetWhatBulletsBoxSearchMeets)
{
    // Enough leaves to be sorted along x, and few enough to be tested one by one.
    static_assert(24 + 10 <= MoverLeaves::SortAbove && 60 + 30 > MoverLeaves::SortAbove);
    for (const auto& [controllers, arrows] : {std::pair{60, 30}, std::pair{24, 10}}) {
        SCOPED_TRACE(testing::Message() << controllers << " controllers, " << arrows << " arrows");
        SearchCrowd(controllers, arrows);
    }
}

} // namespace
} // namespace gw::detail

namespace gw::detail {
namespace {

// A controller's box is worked out in place of Bullet's getAabb, for every moved controller at every
// step: it must be Bullet's to the bit, as the trigger pass's candidates follow from it. Checked with
// Bullet's kept as the reference, on capsules of every size (a dead unit's shrunk to nothing too) near
// the origin and kilometres out.
TEST(MoverLeaves, AnUprightCapsulesBoxIsBulletsToTheBit)
{
    std::mt19937 random(20261226);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int round = 0; round < 2000; ++round) {
        const float radius = round % 10 == 0 ? 0.001f : uniform(0.001f, 1.5f);
        const float halfSegment = round % 7 == 0 ? 0.0f : uniform(0, 2);
        btCapsuleShape capsule(radius, 2 * halfSegment);
        btCollisionObject object;
        object.setCollisionShape(&capsule);
        const float far = round % 3 == 0 ? 3500.0f : 20.0f;
        object.setWorldTransform(btTransform(btMatrix3x3::getIdentity(),
                                             btVector3(uniform(-far, far), uniform(-50, 50), uniform(-far, far))));
        btVector3 low, high, bulletLow, bulletHigh;
        MoverLeaves::UprightBox(object, low, high);
        capsule.getAabb(object.getWorldTransform(), bulletLow, bulletHigh);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_EQ(std::memcmp(&low[axis], &bulletLow[axis], sizeof(float)), 0) << "round " << round;
            ASSERT_EQ(std::memcmp(&high[axis], &bulletHigh[axis], sizeof(float)), 0) << "round " << round;
        }
    }
}

} // namespace
} // namespace gw::detail
