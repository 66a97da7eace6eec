#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

TEST(PhysicsBody, KinematicSphereHoldsStillAndRollsOnceReleased)
{
    // A 20 degree slope rising towards +x, its surface through the origin.
    PhysicsScene s;
    const float a = 20 * Deg2Rad;
    const Vector3 normal{-std::sin(a), std::cos(a), 0};
    s.Box("Slope", normal * -0.5f, {40, 1, 6}, Quaternion::AngleAxis(20, Vector3::Forward()));
    GameObject& boulder = s.scene.CreateObject("Boulder");
    const Vector3 start = normal * 0.5f;
    boulder.transform().SetPosition(start);
    boulder.AddComponent<SphereCollider>().radius = 0.5f;
    auto& body = boulder.AddComponent<Rigidbody>();
    body.isKinematic = true;

    s.Run(64);
    EXPECT_EQ(boulder.transform().Position(), start);

    body.isKinematic = false;
    s.Run(64);
    const Vector3 moved = boulder.transform().Position() - start;
    const Vector3 downhill{-std::cos(a), -std::sin(a), 0};
    // Rolling without slipping: a solid ball accelerates at 5/7 g sin a; sliding would be faster.
    const float rolled = 0.5f * (5.0f / 7.0f) * 9.81f * std::sin(a);
    EXPECT_NEAR(Vector3::Dot(moved, downhill), rolled, 0.1f * rolled);
    EXPECT_NEAR(Vector3::Dot(moved, normal), 0, 0.01f);   // on the slope, not bouncing off it
    // It turns as it rolls: distance / radius.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), boulder.transform().Rotation()),
                Vector3::Dot(moved, downhill) / 0.5f * Rad2Deg, 10);
}

TEST(PhysicsBody, GravityActsOnlyWhereItShould)
{
    struct Case {
        const char* name;
        bool useGravity;
        bool kinematic;
        bool solid;           // false: only a trigger, like an arrow
        float expectedDrop;   // metres after one second, from rest
    };
    const Case cases[] = {
        {"dynamic with gravity", true, false, true, 0.5f * 9.81f},
        {"dynamic without gravity", false, false, true, 0},
        {"kinematic", true, true, true, 0},
        {"nothing solid, with gravity", true, false, false, 0.5f * 9.81f},
        {"nothing solid, without gravity", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& ball = s.scene.CreateObject("Ball");
        ball.transform().SetPosition({0, 100, 0});
        ball.AddComponent<SphereCollider>().isTrigger = !c.solid;
        auto& body = ball.AddComponent<Rigidbody>();
        body.useGravity = c.useGravity;
        body.isKinematic = c.kinematic;
        s.Run(64);
        EXPECT_NEAR(100 - ball.transform().Position().y, c.expectedDrop, 0.1f);
    }
    PhysicsScene s;
    EXPECT_EQ(s.physics.Gravity(), Vector3(0, -9.81f, 0));
}

// An arrow as the game builds it: an inactive template with a trigger and a behaviour on the arrow
// object and the rigid body on a child, cloned, posed, activated, then given its velocity.
struct Archery {
    PhysicsScene s;
    GameObject& arrowTemplate;

    // `bodyOnTheArrow`: the other common layout, the body on the arrow object and the trigger on a
    // child "Tip", instead of the trigger on the arrow object and the body on a child "Shaft".
    explicit Archery(bool bodyOnTheArrow = false) : arrowTemplate(s.scene.CreateObject("Arrow"))
    {
        s.Floor();
        arrowTemplate.SetActive(false);
        GameObject& child = s.scene.CreateObject(bodyOnTheArrow ? "Tip" : "Shaft", &arrowTemplate);
        auto& tip = (bodyOnTheArrow ? child : arrowTemplate).AddComponent<SphereCollider>();
        tip.radius = 0.1f;
        tip.isTrigger = true;
        arrowTemplate.AddComponent<ContactLog>();
        (bodyOnTheArrow ? arrowTemplate : child).AddComponent<Rigidbody>().useGravity = false;
    }

    GameObject& Shoot(Vector3 from, Vector3 velocity)
    {
        GameObject& arrow = s.scene.Instantiate(arrowTemplate);
        arrow.transform().SetPosition(from);
        arrow.SetActive(true);
        arrow.GetComponentInChildren<Rigidbody>()->SetVelocity(velocity);
        return arrow;
    }
};

TEST(PhysicsBody, ArrowBodyOnAChildFliesTheWholeArrowAndItsTriggerReportsToTheArrow)
{
  for (bool bodyOnTheArrow : {false, true}) {
    SCOPED_TRACE(bodyOnTheArrow ? "body on the arrow, trigger on a child" : "trigger on the arrow, body on a child");
    Archery range(bodyOnTheArrow);
    CharacterController& target = range.s.Walker("Target", {12, 0, 0});
    auto& targetLog = target.gameObject().AddComponent<ContactLog>();
    range.s.Run(2);

    GameObject& arrow = range.Shoot({0, 1, 0}, {30, 0, 0});
    auto* log = arrow.GetComponent<ContactLog>();
    GameObject& child = *arrow.Child(0);
    auto* body = arrow.GetComponentInChildren<Rigidbody>();
    EXPECT_EQ(&body->DrivenObject(), &arrow);
    EXPECT_EQ(arrow.GetComponentInChildren<Collider>()->AttachedRigidbody(), body);
    Ref<GameObject> arrowRef(arrow);
    // Destroyed a moment later, not within the hook: whether the target hears of the contact must
    // not hang on which of the pair is told first, which follows their ids.
    log->onEnter = [&](Collider& other) {
        if (other.gameObject().name == "Target") range.s.scene.Destroy(arrowRef.Get(), 0.001);
    };

    range.s.Run(16);   // a quarter second: 7.5 m
    EXPECT_NEAR(arrow.transform().Position().x, 7.5f, 0.01f);
    EXPECT_NEAR(arrow.transform().Position().y, 1, 1e-4f);
    EXPECT_EQ(child.transform().LocalPosition(), Vector3::Zero());   // the child rides along
    EXPECT_TRUE(log->entries.empty());

    range.s.Run(16);
    EXPECT_FALSE(arrowRef);   // struck the target and was destroyed by its behaviour
    EXPECT_EQ(targetLog.entries, (Log{bodyOnTheArrow ? "+Tip" : "+Arrow"}));
    // Nothing of the arrow is left in the world.
    EXPECT_FALSE(range.s.physics.Raycast({{0, 1, 0}, {1, 0, 0}}, 11.0f).has_value());
  }
}

TEST(PhysicsBody, ArrowStoppedOnTheGroundStaysThere)
{
    Archery range;
    GameObject& arrow = range.Shoot({0, 3, 0}, {10, -10, 0});
    auto* log = arrow.GetComponent<ContactLog>();
    log->onEnter = [&](Collider& other) {
        if (other.gameObject().name == "Floor") arrow.GetComponentInChildren<Rigidbody>()->SetVelocity({});
    };
    range.s.Run(32);
    EXPECT_EQ(log->entries, (Log{"+Floor"}));
    const Vector3 landed = arrow.transform().Position();
    EXPECT_NEAR(landed.y, 0, 0.2f);   // touched within one step's flight of the ground
    range.s.Run(32);
    EXPECT_EQ(arrow.transform().Position(), landed);
}

TEST(PhysicsBody, ControllersStopRollingBodies)
{
    PhysicsScene s;
    s.Floor();
    CharacterController& unit = s.Walker("Unit", {0, 0, 0});
    GameObject& boulder = s.scene.CreateObject("Boulder");
    boulder.transform().SetPosition({-6, 0.5f, 0});
    boulder.AddComponent<SphereCollider>().radius = 0.5f;
    boulder.AddComponent<Rigidbody>().SetVelocity({6, 0, 0});
    s.Run(2 * 64);
    // It hit the unit and did not go through it; the unit did not budge.
    EXPECT_LT(boulder.transform().Position().x, -unit.radius - 0.5f + 0.02f);
    EXPECT_EQ(unit.transform().Position().x, 0);
}

TEST(PhysicsBody, DeactivatingTheBodyLeavesItsCollidersStatic)
{
    PhysicsScene s;
    GameObject& crate = s.Box("Crate", {0, 5, 0}, {1, 1, 1});
    auto& body = crate.AddComponent<Rigidbody>();
    s.Run(8);
    const float fallen = crate.transform().Position().y;
    EXPECT_LT(fallen, 5);
    ASSERT_NE(crate.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    body.SetEnabled(false);
    EXPECT_EQ(crate.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    s.Run(8);
    EXPECT_EQ(crate.transform().Position().y, fallen);
    // Still solid: a ray finds it where it stopped.
    auto hit = s.physics.Raycast({{0, 20, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, fallen + 0.5f, 1e-3f);
}

TEST(PhysicsBody, HundredsOfBodiesTouchingAtOnceAllLandOnTheFloor)
{
    // Far more touching pairs than any battle has: the contact store must grow past what it holds
    // at start-up, not drop the contacts beyond it.
    PhysicsScene s;
    s.Floor(60);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 400; ++i) {
        GameObject& ball = s.scene.CreateObject("Ball");
        ball.transform().SetPosition({static_cast<float>(i % 20) * 1.5f - 15, 0.75f, static_cast<float>(i / 20) * 1.5f - 15});
        ball.AddComponent<SphereCollider>().radius = 0.5f;
        ball.AddComponent<Rigidbody>();
        balls.push_back(&ball);
    }
    s.Run(64);
    int resting = 0;
    for (const GameObject* ball : balls) {
        if (std::abs(ball->transform().Position().y - 0.5f) < 0.02f) ++resting;
    }
    EXPECT_EQ(resting, 400);
}

} // namespace
} // namespace gw::test
