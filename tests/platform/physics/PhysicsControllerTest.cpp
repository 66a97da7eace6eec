#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace gw::test {
namespace {

// Ground of a ridge: flat, up at 30 degrees, flat on top, down at 30 degrees, flat again.
float Ridge(float x)
{
    const float rise = std::tan(30 * Deg2Rad);
    if (x < 2) return 0;
    if (x < 6) return (x - 2) * rise;
    if (x < 8) return 4 * rise;
    if (x < 12) return (12 - x) * rise;
    return 0;
}

TEST(PhysicsController, FollowsTerrainUpAndDownWithoutSinkingOrJitter)
{
    PhysicsScene s;
    s.Terrain(-4, 18, 4, Ridge);
    CharacterController& walker = s.Walker("Walker", {-2, 0, 0});
    walker.gameObject().AddComponent<Walk>().velocity = {4, 0, 0};

    float previousY = walker.transform().Position().y;
    bool descending = false;
    s.Run(4);   // lands on the flat start
    for (int frame = 0; frame < 5 * 64; ++frame) {
        s.Run(1);
        const Vector3 feet = walker.transform().Position();
        if (feet.x > 16) break;
        SCOPED_TRACE(::testing::Message() << "x = " << feet.x);
        ASSERT_TRUE(walker.IsGrounded());
        EXPECT_GE(feet.y, Ridge(feet.x) - 0.005f);   // never sinks into the ground
        EXPECT_LE(feet.y, Ridge(feet.x) + 0.02f);    // nor floats above it, slopes included
        // Up, level, down: height never turns back, so no step-to-step jitter.
        if (feet.y < previousY - 1e-4f) descending = true;
        if (descending) {
            EXPECT_LE(feet.y, previousY + 1e-4f);
        } else {
            EXPECT_GE(feet.y, previousY - 1e-4f);
        }
        previousY = feet.y;
    }
    EXPECT_GT(walker.transform().Position().x, 14);
    EXPECT_NEAR(walker.transform().Position().y, 0, 0.02f);
}

TEST(PhysicsController, FallsOffAnEdgeAndLandsBelow)
{
    PhysicsScene s;
    s.Floor();
    s.Box("Ledge", {-5, 1, 0}, {10, 2, 10});   // top at y = 2, edge at x = 0
    CharacterController& walker = s.Walker("Walker", {-1, 2, 0});
    auto& walk = walker.gameObject().AddComponent<Walk>();
    s.Run(8);
    ASSERT_TRUE(walker.IsGrounded());
    EXPECT_NEAR(walker.transform().Position().y, 2, 0.02f);

    walk.velocity = {2, 0, 0};
    // Its rim rests on the edge until the edge is too far out under it to stand on (45 degrees).
    const float lowestOnTheEdge = 2 - walker.radius * (1 - std::cos(45 * Deg2Rad));
    bool fell = false;
    for (int frame = 0; frame < 128 && !fell; ++frame) {
        s.Run(1);
        fell = !walker.IsGrounded();
        if (!fell) {
            EXPECT_GT(walker.transform().Position().y, lowestOnTheEdge - 0.01f);
            EXPECT_LT(walker.transform().Position().y, 2.02f);
        }
    }
    ASSERT_TRUE(fell);
    EXPECT_GT(walker.transform().Position().x, 0);   // not before its axis is over the edge
    walk.velocity = {};
    s.Run(64);
    EXPECT_TRUE(walker.IsGrounded());
    EXPECT_NEAR(walker.transform().Position().y, 0, 0.02f);
}

TEST(PhysicsController, WallsStopAndSlideButStepsAndGentleSlopesAreClimbed)
{
    struct Case {
        const char* name;
        float stepHeight;        // a box across the way at x in [2, 6]; 0: a ramp instead
        float rampDegrees;
        bool climbs;
    };
    const Case cases[] = {
        {"low step", 0.2f, 0, true},
        {"step a little higher than stepOffset", 0.4f, 0, false},   // its edge meets the capsule's rim
        {"step higher than stepOffset", 0.5f, 0, false},
        {"wall", 3.0f, 0, false},
        {"walkable ramp", 0, 30, true},
        {"ramp steeper than slopeLimit", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Floor();
        float topAtFour = c.stepHeight;
        if (c.stepHeight > 0) {
            s.Box("Obstacle", {4, c.stepHeight / 2, 0}, {4, c.stepHeight, 20});
        } else {
            // A ramp rising from x = 2: a thin box turned about z, its top surface through (2, 0).
            const float length = 6;
            const float a = c.rampDegrees * Deg2Rad;
            const Vector3 surfaceMid{2 + std::cos(a) * length / 2, std::sin(a) * length / 2, 0};
            const Vector3 down{std::sin(a) * 0.5f, -std::cos(a) * 0.5f, 0};
            s.Box("Obstacle", surfaceMid + down, {length, 1, 20}, Quaternion::AngleAxis(c.rampDegrees, Vector3::Forward()));
            topAtFour = 2 * std::tan(a);
        }
        CharacterController& walker = s.Walker("Walker", {0, 0, 0});
        walker.gameObject().AddComponent<Walk>().velocity = {2, 0, 1};   // into it at an angle
        s.Run(2 * 64);
        const Vector3 feet = walker.transform().Position();
        EXPECT_GT(feet.z, 1.5f);   // slid along whatever it met, never stuck
        if (c.climbs) {
            EXPECT_GT(feet.x, 3.5f);
            if (feet.x < 6 && c.stepHeight > 0) {
                EXPECT_NEAR(feet.y, topAtFour, 0.03f);
            }
        } else {
            EXPECT_LT(feet.x, 2.0f);
            EXPECT_GT(feet.x, 2 - walker.radius - 0.05f);   // right at it, not held off
            EXPECT_NEAR(feet.y, 0, 0.03f);
        }
    }
}

// Ground at y = 0 up to x = 2, a vertical riser there, and ground at y = rise beyond: one mesh.
GameObject& SteppedGround(PhysicsScene& s, float rise)
{
    const float z = 6;
    std::vector<Vector3> p = {{-4, 0, -z}, {-4, 0, z}, {2, 0, -z}, {2, 0, z}, {2, rise, -z}, {2, rise, z},
                              {10, rise, -z}, {10, rise, z}};
    std::vector<std::uint32_t> i = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
    GameObject& ground = s.scene.CreateObject("Ground");
    ground.AddComponent<MeshCollider>().SetMesh(std::move(p), std::move(i));
    return ground;
}

TEST(PhysicsController, TerrainCliffsStopAndLowTerrainStepsAreClimbed)
{
    // The same obstacles as meshes: a sideways move sees only a mesh's steep triangles.
    struct Case {
        const char* name;
        float rise;
        bool climbs;
    };
    const Case cases[] = {
        {"low step", 0.15f, true},
        {"step higher than stepOffset", 0.45f, false},
        {"cliff", 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SteppedGround(s, c.rise);
        CharacterController& walker = s.Walker("Walker", {0, 0, 0});
        walker.gameObject().AddComponent<Walk>().velocity = {2, 0, 0.5f};
        s.Run(2 * 64);
        const Vector3 feet = walker.transform().Position();
        EXPECT_GT(feet.z, 0.5f);
        if (c.climbs) {
            EXPECT_GT(feet.x, 3.5f);
            EXPECT_NEAR(feet.y, c.rise, 0.03f);
        } else {
            EXPECT_LT(feet.x, 2.0f);
            EXPECT_GT(feet.x, 2 - walker.radius - 0.05f);
            EXPECT_NEAR(feet.y, 0, 0.03f);
        }
    }
}

float MinimumGap(const std::vector<CharacterController*>& walkers)
{
    float gap = 1e9f;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        for (std::size_t j = i + 1; j < walkers.size(); ++j) {
            Vector3 d = walkers[i]->transform().Position() - walkers[j]->transform().Position();
            d.y = 0;
            gap = std::min(gap, d.Magnitude() - walkers[i]->radius - walkers[j]->radius);
        }
    }
    return gap;
}

TEST(PhysicsController, ControllersDoNotPassThroughEachOther)
{
    PhysicsScene s;
    s.Floor();
    CharacterController& left = s.Walker("Left", {-3, 0, 0});
    CharacterController& right = s.Walker("Right", {3, 0, 0.2f});
    left.gameObject().AddComponent<Walk>().velocity = {3, 0, 0};
    right.gameObject().AddComponent<Walk>().velocity = {-3, 0, 0};
    for (int frame = 0; frame < 3 * 64; ++frame) {
        s.Run(1);
        ASSERT_GT(MinimumGap({&left, &right}), -0.005f) << "frame " << frame;
    }
    // Slightly off centre, they slid round each other instead of locking.
    EXPECT_GT(left.transform().Position().x, right.transform().Position().x);
}

TEST(PhysicsController, ACrowdConvergingOnOnePointKeepsApart)
{
    PhysicsScene s;
    s.Floor();
    std::vector<CharacterController*> crowd;
    for (int i = 0; i < 24; ++i) {
        const float angle = static_cast<float>(i) * 2 * Pi / 24;
        const Vector3 start{8 * std::cos(angle), 0, 8 * std::sin(angle)};
        CharacterController& walker = s.Walker("Unit", start);
        walker.gameObject().AddComponent<Walk>().velocity = (Vector3::Zero() - start).Normalized() * 4;
        crowd.push_back(&walker);
    }
    s.Run(4 * 64);
    EXPECT_GT(MinimumGap(crowd), -0.005f);
}

TEST(PhysicsController, UnitsSpawnedOnOneSpotSpreadOnceTheyMove)
{
    PhysicsScene s;
    s.Floor();
    std::vector<CharacterController*> wave;
    for (int i = 0; i < 3; ++i) {
        CharacterController& walker = s.Walker("Orc", {0, 0, 0});
        walker.gameObject().AddComponent<Walk>().velocity = {0, 0, 3};
        wave.push_back(&walker);
    }
    s.Run(64);
    EXPECT_GT(MinimumGap(wave), -0.005f);
    // Spread into a file, they all walk on at full speed, none held back by another.
    std::vector<float> before;
    for (CharacterController* walker : wave) before.push_back(walker->transform().Position().z);
    s.Run(64);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        EXPECT_NEAR(wave[i]->transform().Position().z - before[i], 3, 0.05f);
    }
}

TEST(PhysicsController, DisabledControllerIsNoObstacleAndStillSettlesOnTheGround)
{
    PhysicsScene s;
    s.Floor();
    CharacterController& dead = s.Walker("Dead", {0, 3, 0});   // dies in the air
    CharacterController& walker = s.Walker("Walker", {-3, 0, 0});
    walker.gameObject().AddComponent<Walk>().velocity = {3, 0, 0};
    dead.gameObject().AddComponent<Walk>();
    dead.radius = 0;
    dead.height = 0;
    dead.SetEnabled(false);
    s.Run(2 * 64);
    // The walker went straight through where the body lies.
    EXPECT_GT(walker.transform().Position().x, 2.5f);
    EXPECT_NEAR(walker.transform().Position().z, 0, 1e-3f);
    // The limp body came down onto the floor, not through it.
    EXPECT_TRUE(dead.IsGrounded());
    EXPECT_NEAR(dead.transform().Position().y, 0, 1e-3f);   // on its feet's place
}

TEST(PhysicsController, SizeChangesTakeEffectOnTheNextMove)
{
    PhysicsScene s;
    s.Floor();
    s.Box("Wall", {2, 1.5f, 0}, {1, 3, 10});   // face at x = 1.5
    CharacterController& walker = s.Walker("Walker", {0, 0, 0});
    walker.gameObject().AddComponent<Walk>();
    s.Run(2);
    walker.radius = 1.0f;
    walker.Move({2, 0, 0});
    EXPECT_NEAR(walker.transform().Position().x, 0.5f, 0.03f);
}

} // namespace
} // namespace gw::test
