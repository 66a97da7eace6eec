#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// A trigger box at x in [4, 6] and a walker that can be sent through it.
struct Gate {
    PhysicsScene s;
    GameObject& zone;
    ContactLog& zoneLog;
    CharacterController& walker;
    ContactLog& walkerLog;
    Walk& walk;

    Gate()
        : zone(s.Box("Zone", {5, 1, 0}, {2, 2, 2})), zoneLog(zone.AddComponent<ContactLog>()),
          walker(s.Walker("Walker", {0, 0, 0})), walkerLog(walker.gameObject().AddComponent<ContactLog>()),
          walk(walker.gameObject().AddComponent<Walk>())
    {
        s.Floor();
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        s.Run(4);
    }
};

TEST(PhysicsTrigger, EnterFiresOnceWhileInsideAndAgainAfterAnExit)
{
    Gate g;
    g.walk.velocity = {4, 0, 0};
    g.s.Run(64);   // x = 4: inside, and for many steps
    EXPECT_EQ(g.zoneLog.entries, (Log{"+Walker"}));
    g.s.Run(64);   // x = 8: out
    g.walk.velocity = {-4, 0, 0};
    g.s.Run(48);   // x = 5: back in
    EXPECT_EQ(g.zoneLog.entries, (Log{"+Walker", "-Walker", "+Walker"}));
    // The walker's own behaviours hear the same, with the zone as the other collider.
    EXPECT_EQ(g.walkerLog.entries, (Log{"+Zone", "-Zone", "+Zone"}));
}

// A sphere trigger of radius 1 a metre above the floor, logging its contacts.
struct OrbParts {
    SphereCollider& sphere;
    ContactLog& log;
};

OrbParts Orb(PhysicsScene& s)
{
    GameObject& orb = s.scene.CreateObject("Orb");
    orb.transform().SetPosition({0, 1, 0});
    auto& sphere = orb.AddComponent<SphereCollider>();
    sphere.radius = 1;
    sphere.isTrigger = true;
    return {sphere, orb.AddComponent<ContactLog>()};
}

TEST(PhysicsTrigger, ContactBeginsOnTouchNotOnOverlappingBounds)
{
    // A sphere trigger and a walker whose bounding boxes overlap well before the shapes touch.
    PhysicsScene s;
    s.Floor();
    auto [sphere, log] = Orb(s);
    CharacterController& walker = s.Walker("Walker", {1.3f, 0, 1.3f});   // diagonal: boxes overlap
    s.Run(2);
    EXPECT_TRUE(log.entries.empty());
    walker.transform().SetPosition({1.3f, 0, 0});   // 1.3 - 0.5 < 1: touching
    s.Run(1);
    EXPECT_EQ(log.entries, (Log{"+Walker"}));
}

TEST(PhysicsTrigger, AStillTriggerThatGrowsOverAColliderOrShrinksOffItEntersAndLeaves)
{
    // Nothing moves, so only the changed shape tells the pass that the last step's answer is stale;
    // the walker stands diagonally off the sphere, where their boxes overlap and they do not touch.
    PhysicsScene s;
    s.Floor();
    auto [sphere, log] = Orb(s);
    s.Walker("Walker", {1.3f, 0, 1.3f});
    s.Run(4);
    ASSERT_TRUE(log.entries.empty());
    sphere.radius = 1.5f;   // 1.84 - 0.5 < 1.5: touching
    s.Run(2);
    EXPECT_EQ(log.entries, (Log{"+Walker"}));
    sphere.radius = 1;
    s.Run(2);
    EXPECT_EQ(log.entries, (Log{"+Walker", "-Walker"}));
}

TEST(PhysicsTrigger, DisabledControllerIsNotSeenAndLeavesWithAnExit)
{
    Gate g;
    g.walker.transform().SetPosition({5, 0, 0});
    g.s.Run(1);
    ASSERT_EQ(g.zoneLog.entries, (Log{"+Walker"}));
    g.walker.SetEnabled(false);
    g.s.Run(8);
    EXPECT_EQ(g.zoneLog.entries, (Log{"+Walker", "-Walker"}));
    g.walker.SetEnabled(true);
    g.s.Run(1);
    EXPECT_EQ(g.zoneLog.entries, (Log{"+Walker", "-Walker", "+Walker"}));
}

TEST(PhysicsTrigger, WhichPairsReport)
{
    struct Case {
        const char* name;
        bool otherIsTrigger;
        bool otherHasBody;       // kinematic, so nothing falls
        bool zoneHasBody;
        bool sameBody;           // both colliders on one object with one body
        bool reports;
    };
    const Case cases[] = {
        {"static trigger and static collider", false, false, false, false, false},
        {"two static triggers", true, false, false, false, false},
        {"static trigger and a body", false, true, false, false, true},
        {"trigger on a body and a static collider", false, false, true, false, true},
        {"two triggers, one on a body", true, false, true, false, true},
        {"trigger and solid of the same body", false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject& zone = s.Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone.GetComponent<BoxCollider>()->isTrigger = true;
        auto& log = zone.AddComponent<ContactLog>();
        if (c.zoneHasBody) zone.AddComponent<Rigidbody>().isKinematic = true;
        GameObject& other = c.sameBody ? zone : s.Box("Other", {1.5f, 0, 0}, {2, 2, 2});
        if (c.sameBody) other.AddComponent<SphereCollider>();
        auto* otherCollider = other.GetComponents<Collider>().back();
        otherCollider->isTrigger = c.otherIsTrigger;
        if (c.otherHasBody) other.AddComponent<Rigidbody>().isKinematic = true;
        s.Run(2);
        EXPECT_EQ(!log.entries.empty(), c.reports);
    }
}

TEST(PhysicsTrigger, DestroyedColliderEndsItsContactsQuietly)
{
    Gate g;
    g.walker.transform().SetPosition({5, 0, 0});
    g.s.Run(1);
    ASSERT_EQ(g.zoneLog.entries, (Log{"+Walker"}));
    g.s.scene.Destroy(g.walker.gameObject());
    g.s.Run(4);
    // The other side is gone, so there is nobody to tell the zone about; nothing dangles either.
    EXPECT_EQ(g.zoneLog.entries, (Log{"+Walker"}));
    CharacterController& next = g.s.Walker("Next", {5, 0, 0});
    (void)next;
    g.s.Run(1);
    EXPECT_EQ(g.zoneLog.entries, (Log{"+Walker", "+Next"}));
}

} // namespace
} // namespace gw::test
