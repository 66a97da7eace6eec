/*
 * Casts rays into small scenes and compares the object hit, the distance and, in places, the point
 * and normal with values that follow from the layout by arithmetic. A test places its content,
 * usually lets the world catch up through Run or SyncTransforms, and only then casts. Where a test
 * casts with no step after a change, it demands that the query itself respects that change.
 * Table-driven tests either build a fresh scene for a case or, for the box with parents, let the
 * cases pile up on one scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// Two unit boxes stand in line on the x axis, and each case alters only the near one. A filter
// that works lets the ray pass on to the far box, so the expected name tells a skipped collider
// from a ray that stopped altogether.
TEST(PhysicsRaycast, ReturnsTheNearestHitThatTheFiltersAllow)
{
    enum class Near { AsIs, IgnoreLayer, OtherLayerMasked, Trigger, TriggerIgnored, Disabled, Inactive, Destroyed };
    struct Case {
        const char* name;
        Near near;
        // Shortening the ray to 4.0 leaves it short of the near face at 5 - 0.5 = 4.5, so not even
        // the nearest box may be reported.
        float maxDistance;
        const char* expected;   // nullptr: no hit
        float distance;
    };
    const float unlimited = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"nearest of two", Near::AsIs, unlimited, "Near", 4.5f},
        {"too short to reach", Near::AsIs, 4.0f, nullptr, 0},
        {"ignore-raycast layer", Near::IgnoreLayer, unlimited, "Far", 9.5f},
        {"layer left out of the mask", Near::OtherLayerMasked, unlimited, "Far", 9.5f},
        {"triggers are hit", Near::Trigger, unlimited, "Near", 4.5f},
        {"unless asked not to", Near::TriggerIgnored, unlimited, "Far", 9.5f},
        {"disabled collider", Near::Disabled, unlimited, "Far", 9.5f},
        {"inactive object", Near::Inactive, unlimited, "Far", 9.5f},
        {"destroyed in this frame", Near::Destroyed, unlimited, "Far", 9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps a disabled, destroyed or relayered box from leaking
        // into the next one.
        PhysicsScene s;
        GameObject& near = s.Box("Near", {5, 0, 0}, {1, 1, 1});
        s.Box("Far", {10, 0, 0}, {1, 1, 1});
        // This step comes before the change, so the world already holds the near box as a solid,
        // enabled collider when the case alters it.
        s.Run(1);
        int mask = physics::DefaultRaycastLayers;
        QueryTriggers triggers = QueryTriggers::Collide;
        switch (c.near) {
        case Near::AsIs: break;
        // The mask is widened to AllLayers here, and the near box must still be passed over: the
        // wider mask alone does not bring this layer back.
        case Near::IgnoreLayer: near.layer = layers::IgnoreRaycast; mask = physics::AllLayers; break;
        // Clears only bit 8 from the default mask, so the far box stays within reach.
        case Near::OtherLayerMasked: near.layer = 8; mask &= ~(1 << 8); break;
        // The trigger flag is a collider setting that a step reads, hence the second Run. The
        // layer, enabled, active and destroyed cases have no such step: the ray must respect them
        // at once.
        case Near::Trigger: near.GetComponent<BoxCollider>()->isTrigger = true; s.Run(1); break;
        case Near::TriggerIgnored:
            near.GetComponent<BoxCollider>()->isTrigger = true;
            s.Run(1);
            triggers = QueryTriggers::Ignore;
            break;
        case Near::Disabled: near.GetComponent<BoxCollider>()->SetEnabled(false); break;
        case Near::Inactive: near.SetActive(false); break;
        // Nothing flushes the destruction before the cast, so the box must vanish from queries as
        // soon as Destroy is called.
        case Near::Destroyed: s.scene.Destroy(near); break;
        }
        const auto hit = s.physics.Raycast({{0, 0, 0}, {1, 0, 0}}, c.maxDistance, mask, triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name, c.expected);
        EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The ray starts at the origin and runs along +x, so the x of the hit point equals the
        // distance, and the normal of the face it meets points back along -x.
        EXPECT_NEAR(hit->point.x, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
    }
}

TEST(PhysicsRaycast, FindsControllersAndTheRightColliderOfABody)
{
    PhysicsScene s;
    s.Floor();
    CharacterController& unit = s.Walker("Unit", {0, 0, 5});
    // A kinematic body made of two spheres on two children, the far one at z = 12.
    GameObject& pair = s.scene.CreateObject("Pair");
    pair.transform().SetPosition({3, 1, 10});
    // Kinematic, so the step below does not let the pair fall and the expected distances stay
    // exact.
    pair.AddComponent<Rigidbody>().isKinematic = true;
    for (float z : {-2.0f, 2.0f}) {
        GameObject& part = s.scene.CreateObject(z < 0 ? "Front" : "Back", &pair);
        // Local offsets of -2 and 2 from the parent at z = 10 put the spheres at z = 8 and z = 12.
        part.transform().SetLocalPosition({0, 0, z});
        part.AddComponent<SphereCollider>();
    }
    s.Run(1);

    auto hitUnit = s.physics.Raycast({{0, 1, 0}, {0, 0, 1}});
    ASSERT_TRUE(hitUnit.has_value());
    EXPECT_EQ(hitUnit->collider, &unit);
    // The walker stands at z = 5 and its side is met at 4.5, half a unit before its axis.
    EXPECT_NEAR(hitUnit->distance, 4.5f, 1e-4f);

    auto hitBack = s.physics.Raycast({{3, 1, 20}, {0, 0, -1}});
    ASSERT_TRUE(hitBack.has_value());
    // The hit must name the child that carries the sphere, not the object that carries the body.
    // Coming from z = 20, the ray meets the back sphere at 20 - 12 - 0.5 = 7.5.
    EXPECT_EQ(hitBack->gameObject->name, "Back");
    EXPECT_NEAR(hitBack->distance, 7.5f, 1e-3f);

    // A trigger riding on a body is hit too, unless triggers are left out.
    GameObject& arrow = s.scene.CreateObject("Arrow");
    arrow.transform().SetPosition({-3, 1, 5});
    arrow.AddComponent<SphereCollider>().isTrigger = true;
    arrow.AddComponent<Rigidbody>().useGravity = false;
    // No step has run since the arrow was made, so a ray must find a new body's collider without
    // waiting for one.
    auto hitArrow = s.physics.Raycast({{-3, 1, 0}, {0, 0, 1}});
    ASSERT_TRUE(hitArrow.has_value());
    EXPECT_EQ(hitArrow->gameObject, &arrow);
    EXPECT_NEAR(hitArrow->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(s.physics.Raycast({{-3, 1, 0}, {0, 0, 1}}, 10.0f, physics::DefaultRaycastLayers, QueryTriggers::Ignore));

    // The camera's tap: straight down onto the floor, from far above.
    auto tap = s.physics.Raycast({{-20, 500, -20}, {0, -1, 0}});
    ASSERT_TRUE(tap.has_value());
    EXPECT_EQ(tap->gameObject->name, "Floor");
    EXPECT_NEAR(tap->point.y, 0, 1e-3f);
    EXPECT_NEAR(tap->normal.y, 1, 1e-4f);
}

// A step reads a static collider's pose again only when something it is made of has changed: its
// own object's pose, a parent's or grandparent's, its parents themselves, or the collider's settings.
TEST(PhysicsRaycast, AStaticBoxFollowsEveryChangeOfWhatItsPoseIsMadeOf)
{
    PhysicsScene s;
    GameObject& grandparent = s.scene.CreateObject("grandparent");
    GameObject& parent = s.scene.CreateObject("parent");
    // Passing false keeps the local values when the parent changes, so world poses here follow
    // from the chain of local ones.
    parent.SetParent(&grandparent, false);
    GameObject& box = s.scene.CreateObject("box");
    box.SetParent(&parent, false);
    auto& collider = box.AddComponent<BoxCollider>();
    collider.size = {1, 1, 1};
    GameObject& other = s.scene.CreateObject("other");
    other.transform().SetPosition({20, 0, 0});

    struct Case {
        const char* name;
        std::function<void()> change;   // each builds on the ones before
        float top;                      // of the box, over its centre
    };
    // Tops add up along the chain. After the rise the centre is at y = 2; a parent scale of 3
    // makes the half height 1.5 and the top 3.5; a size of 2 makes it 3 and the top 5. Under the
    // other parent the scale is 1 again and the centre is at y = 0, so the top is 1, and the last
    // move lifts it to 2.
    const Case cases[] = {
        {"as built", [] {}, 0.5f},
        {"its parent moves", [&] { parent.transform().SetLocalPosition({3, 0, 0}); }, 0.5f},
        {"its grandparent rises", [&] { grandparent.transform().SetLocalPosition({0, 2, 0}); }, 2.5f},
        {"its parent grows", [&] { parent.transform().SetLocalScale({1, 3, 1}); }, 3.5f},
        {"the box is made taller", [&] { collider.size = {1, 2, 1}; }, 5.0f},
        {"its grandparent turns", [&] { grandparent.transform().SetLocalRotation(Quaternion::Euler({0, 90, 0})); }, 5.0f},
        {"it moves to another parent", [&] { box.SetParent(&other, false); }, 1.0f},
        {"it moves itself", [&] { box.transform().SetLocalPosition({0, 1, 4}); }, 2.0f},
    };
    Vector3 before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        s.Run(1);
        const Vector3 centre = box.transform().Position();
        const auto hit = s.physics.Raycast({{centre.x, 50, centre.z}, {0, -1, 0}});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, c.top, 0.02f);   // Bullet's ray against a box stops within a centimetre
        // Only sideways travel counts, as the rays fall straight down. Beyond 2 units a box one
        // unit wide cannot reach its old column, and the scene has no floor, so a hit there could
        // only be a stale pose.
        if ((Vector3(centre.x, 0, centre.z) - Vector3(before.x, 0, before.z)).Magnitude() > 2) {
            EXPECT_FALSE(s.physics.Raycast({{before.x, 50, before.z}, {0, -1, 0}}).has_value()) << "nothing left behind";
        }
        before = centre;
    }
}

TEST(PhysicsRaycast, HitsTerrainWhereItIsForSteepAndGrazingRays)
{
    // A 20 degree slope rising along x; steep rays and long grazing ones take different paths.
    const float rise = std::tan(20 * Deg2Rad);
    PhysicsScene s;
    s.Terrain(-20, 20, 20, [&](float x) { return x * rise; });
    s.Run(1);
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 target;   // on the slope
    };
    const Case cases[] = {
        {"straight down", {3, 50, 2}, {3, 3 * rise, 2}},
        {"steep, a little aslant", {0, 30, 0}, {2, 2 * rise, 1}},
        {"grazing, from far", {-19, 8, -19}, {10, 10 * rise, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Aiming from the origin at a point known to lie on the slope makes that point the
        // expected hit. The origins are above the plane, so a straight ray cannot meet it any
        // earlier.
        const Vector3 direction = (c.target - c.origin).Normalized();
        const auto hit = s.physics.Raycast({c.origin, direction});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(Vector3::Distance(hit->point, c.target), 0, 2e-3f);
        EXPECT_NEAR(hit->distance, Vector3::Distance(c.origin, c.target), 2e-3f);
        EXPECT_NEAR(Vector3::Angle(hit->normal, {-rise, 1, 0}), 0, 0.1f);
        EXPECT_EQ(hit->gameObject->name, "Terrain");
    }
}

TEST(PhysicsRaycast, SeesStaticCollidersWhereTheirTransformsAreAfterAStep)
{
    PhysicsScene s;
    GameObject& box = s.Box("Box", {5, 0, 0}, {1, 1, 1});
    s.Run(1);
    box.transform().SetPosition({8, 0, 0});
    // SyncTransforms alone must carry the move into the world, with no step run. A stale pose
    // would answer 4.5 instead of 8 - 0.5 = 7.5.
    s.physics.SyncTransforms();
    auto hit = s.physics.Raycast({{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
}

} // namespace
} // namespace gw::test

namespace gw::test {
namespace {

TEST(PhysicsRaycast, AWorldMadeAfterTheContentTakesItInAndLetsGoWhenDestroyed)
{
    // The scene is declared outside the block that holds the world, so it and its objects outlive
    // the world and can be examined afterwards.
    Scene scene;
    GameObject& box = scene.CreateObject("Box");
    box.transform().SetPosition({5, 0, 0});
    box.AddComponent<BoxCollider>();
    GameObject& ball = scene.CreateObject("Ball");
    ball.transform().SetPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    {
        // Constructing the world registers it in the scene's services and takes in colliders and
        // bodies that exist already; the ray below finds the box without any step.
        PhysicsWorld physics(scene);
        ASSERT_EQ(scene.services.Get<PhysicsWorld>(), &physics);
        auto hit = physics.Raycast({{0, 0, 0}, {1, 0, 0}});
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject, &box);
        EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), ball.GetComponent<Rigidbody>());
        // Set while the world is alive and read back after it is gone. No step runs in between, so
        // gravity cannot alter it and the comparison can be exact.
        ball.GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
    }
    EXPECT_EQ(scene.services.Get<PhysicsWorld>(), nullptr);
    // The link from collider to body lasts only as long as the world does, although both
    // components still exist.
    EXPECT_EQ(ball.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    EXPECT_EQ(ball.GetComponent<Rigidbody>()->Velocity(), Vector3(0, 0, 3));   // kept for a next world
    scene.Destroy(box);   // leaves no world behind it: nothing to notify
    // Carries out the pending destruction while no world exists, so the box's collider has to go
    // without one.
    scene.FlushDestroyed();
}

} // namespace
} // namespace gw::test
