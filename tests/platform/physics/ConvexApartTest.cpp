// The trigger pass skips Bullet's exact contact test for pairs that a separating axis proves apart,
// and for pairs whose cores prove them cutting into each other. The battles stay the same only if
// Bullet would have found every such pair apart, or touching, too: checked here, with Bullet's test
// kept as the reference, on shapes like the game's triggers and what they meet (arrows, towers'
// spots, the castle's door, units' capsules), placed about to touch, deep in each other, and grazing.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include <btBulletCollisionCommon.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/bullet/ConvexApart.h"

namespace gw::detail {
namespace {

// Touching as the trigger pass counts it: a contact point at no distance or cutting in.
struct Touch final : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (point.getDistance() <= 0) touched = true;
        return 0;
    }
};

struct Shapes {
    std::mt19937 random{20261226};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    btQuaternion AnyTurn()
    {
        const btVector3 axis(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        return axis.length2() < 1e-4f ? btQuaternion::getIdentity() : btQuaternion(axis.normalized(), Uniform(-3.2f, 3.2f));
    }

    // A triangle of the ground (half a metre across, gently sloped, as a height grid's) or any
    // triangle, somewhere in or near the box from `low` to `high`.
    void TriangleNear(const btVector3& low, const btVector3& high, bool ground, btVector3 (&corners)[3])
    {
        const btVector3 at(Uniform(low.x(), high.x()), Uniform(low.y() - 0.3f, high.y() + 0.3f),
                           Uniform(low.z(), high.z()));
        if (ground) {
            const float slope = Uniform(-0.6f, 0.6f);
            corners[0] = at;
            corners[1] = at + btVector3(0.5f, 0.5f * slope, 0);
            corners[2] = at + btVector3(0, Uniform(-0.3f, 0.3f), 0.5f);
        } else {
            for (btVector3& corner : corners) corner = at + btVector3(Uniform(-2, 2), Uniform(-2, 2), Uniform(-2, 2));
        }
    }

    // One of the shapes the game gives its colliders, with the rotation its kind can have.
    std::unique_ptr<btCollisionShape> Any(btQuaternion& turn)
    {
        turn = btQuaternion::getIdentity();
        switch (random() % 6) {
        case 0: {   // an arrow, with the margin the world gives thin boxes
            auto box = std::make_unique<btBoxShape>(btVector3(0.4f, 0.06f, 0.06f));
            box->setMargin(0.03f);
            turn = AnyTurn();
            return box;
        }
        case 1: {   // walls, towers, doors, patches
            auto box = std::make_unique<btBoxShape>(btVector3(Uniform(0.2f, 6), Uniform(0.15f, 5), Uniform(0.2f, 6)));
            box->setMargin(0.04f);
            if (random() % 2) turn = btQuaternion(btVector3(0, 1, 0), Uniform(-3.2f, 3.2f));
            return box;
        }
        case 2: return std::make_unique<btSphereShape>(Uniform(0.1f, 2.2f));
        case 3: return std::make_unique<btCapsuleShape>(0.4f, 1.0f);   // a unit's controller
        case 4: return std::make_unique<btCapsuleShape>(0.9f, 1.0f);   // a horse's
        default:
            turn = AnyTurn();
            if (random() % 2) return std::make_unique<btCapsuleShapeX>(Uniform(0.1f, 1), Uniform(0, 2));
            return std::make_unique<btCapsuleShapeZ>(Uniform(0.1f, 1), Uniform(0, 2));
        }
    }
};

TEST(ConvexApart, BulletFindsApartEveryPairTheAxesProveApart)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    Shapes shapes;

    int boxesOverlap = 0, proved = 0, touching = 0;
    for (int round = 0; round < 20000; ++round) {
        btQuaternion turnA, turnB;
        const auto shapeA = shapes.Any(turnA);
        const auto shapeB = shapes.Any(turnB);
        btCollisionObject a, b;
        a.setCollisionShape(shapeA.get());
        b.setCollisionShape(shapeB.get());
        a.setWorldTransform(btTransform(turnA, btVector3(0, 0, 0)));
        // B along a random direction, from deep inside A to clear of it: most pairs whose boxes
        // overlap come within a few centimetres of touching or do touch.
        btVector3 lowA, highA, lowB, highB;
        shapeA->getAabb(a.getWorldTransform(), lowA, highA);
        shapeB->getAabb(btTransform(turnB, btVector3(0, 0, 0)), lowB, highB);
        btVector3 direction(shapes.Uniform(-1, 1), shapes.Uniform(-1, 1), shapes.Uniform(-1, 1));
        if (direction.length2() < 1e-4f) direction = btVector3(1, 0, 0);
        direction.normalize();
        const float reach = 0.5f * ((highA - lowA).length() + (highB - lowB).length());
        b.setWorldTransform(btTransform(turnB, direction * shapes.Uniform(0, reach)));

        shapeB->getAabb(b.getWorldTransform(), lowB, highB);
        if (!TestAabbAgainstAabb2(lowA, highA, lowB, highB)) continue;
        ++boxesOverlap;
        Touch touch;
        world.contactPairTest(&a, &b, touch);
        touching += touch.touched ? 1 : 0;
        if (!SurelyApart(a, b)) continue;
        ++proved;
        const btVector3 at = b.getWorldTransform().getOrigin();
        ASSERT_FALSE(touch.touched) << "round " << round << ": shapes " << shapeA->getName() << " and "
                                    << shapeB->getName() << ", B at (" << at.x() << ", " << at.y() << ", "
                                    << at.z() << ")";
    }
    // Not an empty proof: the axes clear a good share of the pairs Bullet would be asked about, and
    // many of the rest do touch.
    EXPECT_GT(proved, boxesOverlap / 10) << proved << " proved apart of " << boxesOverlap;
    EXPECT_GT(touching, boxesOverlap / 10) << touching << " touching of " << boxesOverlap;
}

TEST(ConvexApart, BulletFindsApartEveryTriangleTheAxesProveApart)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    Shapes shapes;

    int near = 0, proved = 0, touching = 0;
    for (int round = 0; round < 20000; ++round) {
        btQuaternion turn;
        const auto shape = shapes.Any(turn);
        btCollisionObject convex;
        convex.setCollisionShape(shape.get());
        convex.setWorldTransform(btTransform(turn, btVector3(0, 0, 0)));
        btVector3 low, high;
        shape->getAabb(convex.getWorldTransform(), low, high);
        btVector3 corners[3];
        shapes.TriangleNear(low, high, round % 2 == 1, corners);
        btTriangleMesh triangles;
        triangles.addTriangle(corners[0], corners[1], corners[2]);
        btBvhTriangleMeshShape mesh(&triangles, true);
        btCollisionObject ground;
        ground.setCollisionShape(&mesh);
        ground.setWorldTransform(btTransform::getIdentity());

        btVector3 meshLow, meshHigh;
        mesh.getAabb(ground.getWorldTransform(), meshLow, meshHigh);
        if (!TestAabbAgainstAabb2(low, high, meshLow, meshHigh)) continue;
        ++near;
        Touch touch;
        world.contactPairTest(&convex, &ground, touch);
        touching += touch.touched ? 1 : 0;
        if (!SurelyApartFromTriangle(convex, corners, mesh.getMargin())) continue;
        ++proved;
        ASSERT_FALSE(touch.touched) << "round " << round << ": shape " << shape->getName() << ", triangle ("
                                    << corners[0].x() << ", " << corners[0].y() << ", " << corners[0].z() << ")";
    }
    EXPECT_GT(proved, near / 10) << proved << " proved apart of " << near;
    EXPECT_GT(touching, near / 10) << touching << " touching of " << near;
}

// Where along `direction` from A's centre Bullet's test stops finding B touching A, to a tenth of a
// millimetre: the poses around it graze.
float GrazingDistance(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b, const btQuaternion& turnB,
                      const btVector3& direction, float reach)
{
    float in = 0, out = reach;
    while (out - in > 1e-4f) {
        const float mid = 0.5f * (in + out);
        b.setWorldTransform(btTransform(turnB, a.getWorldTransform().getOrigin() + direction * mid));
        Touch touch;
        world.contactPairTest(&a, &b, touch);
        (touch.touched ? in : out) = mid;
    }
    return 0.5f * (in + out);
}

TEST(ConvexApart, BulletFindsTouchingEveryPairTheCoresProveCut)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    Shapes shapes;

    int touching = 0, proved = 0, grazing = 0, decided = 0;
    for (int round = 0; round < 20000; ++round) {
        btQuaternion turnA, turnB;
        const auto shapeA = shapes.Any(turnA);
        const auto shapeB = shapes.Any(turnB);
        btCollisionObject a, b;
        a.setCollisionShape(shapeA.get());
        b.setCollisionShape(shapeB.get());
        // Near the origin, and 3.5 km out as a stage may lie.
        const btVector3 origin = round % 4 == 3 ? btVector3(3500, 12, -3500) : btVector3(0, 0, 0);
        a.setWorldTransform(btTransform(turnA, origin));
        btVector3 lowA, highA, lowB, highB;
        shapeA->getAabb(a.getWorldTransform(), lowA, highA);
        shapeB->getAabb(btTransform(turnB, btVector3(0, 0, 0)), lowB, highB);
        btVector3 direction(shapes.Uniform(-1, 1), shapes.Uniform(-1, 1), shapes.Uniform(-1, 1));
        if (direction.length2() < 1e-4f) direction = btVector3(1, 0, 0);
        direction.normalize();
        const float reach = 0.5f * ((highA - lowA).length() + (highB - lowB).length());
        // Every other pair anywhere from one centre on the other to clear apart; the rest within
        // three centimetres of where Bullet's test stops finding them touching.
        const bool graze = round % 2 == 1;
        const float distance = graze ? GrazingDistance(world, a, b, turnB, direction, reach) + shapes.Uniform(-0.03f, 0.03f)
                                     : shapes.Uniform(0, reach);
        b.setWorldTransform(btTransform(turnB, origin + direction * distance));

        Touch touch;
        world.contactPairTest(&a, &b, touch);
        touching += touch.touched ? 1 : 0;
        grazing += graze ? 1 : 0;
        const bool cut = SurelyTouching(a, b);
        const bool apart = SurelyApart(a, b);
        ASSERT_FALSE(cut && apart) << "round " << round;
        decided += graze && (cut || apart) ? 1 : 0;
        if (!cut) continue;
        ++proved;
        const btVector3 at = b.getWorldTransform().getOrigin() - origin;
        ASSERT_TRUE(touch.touched) << "round " << round << ": shapes " << shapeA->getName() << " and "
                                   << shapeB->getName() << ", B at (" << at.x() << ", " << at.y() << ", "
                                   << at.z() << ") from A";
    }
    // Not an empty proof: the cores decide most pairs that touch, and even some that graze.
    EXPECT_GT(proved, touching / 2) << proved << " proved touching of " << touching;
    EXPECT_GT(decided, grazing / 10) << decided << " decided of " << grazing << " grazing";
}

TEST(ConvexApart, BulletFindsTouchingEveryTriangleTheCoresProveCut)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    Shapes shapes;

    int touching = 0, proved = 0;
    for (int round = 0; round < 20000; ++round) {
        btQuaternion turn;
        const auto shape = shapes.Any(turn);
        btCollisionObject convex;
        convex.setCollisionShape(shape.get());
        const btVector3 origin = round % 4 == 3 ? btVector3(3500, 12, -3500) : btVector3(0, 0, 0);
        convex.setWorldTransform(btTransform(turn, origin));
        btVector3 low, high;
        shape->getAabb(convex.getWorldTransform(), low, high);
        // Near the shape's box, or (below) grazing the shape.
        btVector3 corners[3];
        shapes.TriangleNear(low, high, round % 2 == 1, corners);
        btTriangleMesh triangles;
        triangles.addTriangle(corners[0], corners[1], corners[2]);
        btBvhTriangleMeshShape mesh(&triangles, true);
        btCollisionObject ground;
        ground.setCollisionShape(&mesh);
        ground.setWorldTransform(btTransform::getIdentity());
        btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
        if (round % 3 == 0 && normal.length2() > 1e-6f) {
            // Grazing: the triangle moved along its normal from through the shape's centre to within
            // three centimetres of where Bullet's test stops finding them touching.
            normal.normalize();
            const btVector3 through = origin - (corners[0] + corners[1] + corners[2]) / 3;
            const auto place = [&](float d) {
                ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), through + normal * d));
            };
            float in = 0, out = (high - low).length();
            while (out - in > 1e-4f) {
                const float mid = 0.5f * (in + out);
                place(mid);
                Touch touch;
                world.contactPairTest(&convex, &ground, touch);
                (touch.touched ? in : out) = mid;
            }
            place(0.5f * (in + out) + shapes.Uniform(-0.03f, 0.03f));
            for (btVector3& corner : corners) corner += ground.getWorldTransform().getOrigin();
        }

        Touch touch;
        world.contactPairTest(&convex, &ground, touch);
        touching += touch.touched && shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE ? 1 : 0;
        if (!SurelyCutsTriangle(convex, corners, mesh.getMargin())) continue;
        ++proved;
        ASSERT_FALSE(SurelyApartFromTriangle(convex, corners, mesh.getMargin())) << "round " << round;
        const btVector3 c = corners[0] - origin;
        ASSERT_TRUE(touch.touched) << "round " << round << ": shape " << shape->getName() << ", triangle at ("
                                   << c.x() << ", " << c.y() << ", " << c.z() << ") from it";
    }
    EXPECT_GT(proved, touching / 2) << proved << " proved touching of " << touching;
}

TEST(ConvexApart, OnlyTheShapesItKnowsAndNeverWhatTouches)
{
    struct Case {
        const char* name;
        float gap;   // between the surfaces, metres
        bool apart;
    };
    const Case cases[] = {
        {"resting on each other", 0, false},
        {"half the gap apart", 0.5f * ApartGapMeters, false},
        {"twice the gap apart", 2 * ApartGapMeters, true},
        {"a metre apart", 1, true},
    };
    btBoxShape box(btVector3(1, 1, 1));
    btCapsuleShape capsule(0.5f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btCollisionObject a, b;
        a.setCollisionShape(&box);
        b.setCollisionShape(&capsule);
        a.setWorldTransform(btTransform::getIdentity());
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1 + 0.5f + c.gap, 0, 0)));
        EXPECT_EQ(SurelyApart(a, b), c.apart);
    }
    // Touching surely only when cutting in by more than the gap.
    struct Cut {
        const char* name;
        float gap;   // between the surfaces, metres; below zero, cutting in
        bool cut;
    };
    const Cut cuts[] = {
        {"cutting in by twice the gap", -2 * ApartGapMeters, true},
        {"cutting in by half the gap", -0.5f * ApartGapMeters, false},
        {"resting on each other", 0, false},
        {"a centimetre apart", 0.01f, false},
    };
    btBoxShape arrow(btVector3(0.4f, 0.06f, 0.06f));
    arrow.setMargin(0.03f);
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        btCollisionObject a, b;
        a.setCollisionShape(&box);
        b.setCollisionShape(&capsule);
        a.setWorldTransform(btTransform::getIdentity());
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1 + 0.5f + c.gap, 0, 0)));
        EXPECT_EQ(SurelyTouching(a, b), c.cut);
        // An arrow's tip in the capsule, the arrow along x.
        btCollisionObject tip;
        tip.setCollisionShape(&arrow);
        tip.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-0.5f - 0.4f - c.gap, 0, 0)));
        b.setWorldTransform(btTransform::getIdentity());
        EXPECT_EQ(SurelyTouching(tip, b), c.cut);
        // A triangle of the ground under the capsule's lower cap.
        const float floor = -0.5f - 0.5f - c.gap;
        const btVector3 ground[3] = {{-1, floor, -1}, {-1, floor, 2}, {2, floor, -1}};
        EXPECT_EQ(SurelyCutsTriangle(b, ground, 0), c.cut);
    }

    // A triangle mesh is beyond it, however far.
    btTriangleMesh triangles;
    triangles.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    btBvhTriangleMeshShape mesh(&triangles, true);
    btCollisionObject a, b;
    a.setCollisionShape(&mesh);
    b.setCollisionShape(&capsule);
    b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 50, 0)));
    EXPECT_FALSE(SurelyApart(a, b));
    b.setWorldTransform(btTransform::getIdentity());
    EXPECT_FALSE(SurelyTouching(a, b));
}

} // namespace
} // namespace gw::detail
