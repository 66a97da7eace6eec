/*
 * Pins down the geometry and number rules that game code builds on: left-handed axes, rotation
 * order, world poses through parents, seeded random ranges and clip-space depth. The expected
 * vectors are simple enough to work out by hand. They are compared with a small tolerance, as
 * quarter turns computed in floating point come out slightly off.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

using namespace gw;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Quaternion, RotationsMatchTheLeftHandedConvention)
{
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 input;
        Vector3 expected;
    };
    // Two rows tell the order of rotations apart. In Euler(90, 90, 0) the pitch takes up to
    // forward and the yaw then takes forward to right. In the product the right factor takes
    // forward to down, which the yaw leaves alone; the other order would end at right.
    const Case cases[] = {
        {"yaw 90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        {"yaw 90 turns right to back", Quaternion::Euler(0, 90, 0), Vector3::Right(), Vector3::Back()},
        {"pitch 90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
        {"roll 90 turns up to left", Quaternion::Euler(0, 0, 90), Vector3::Up(), Vector3::Left()},
        {"yaw 180 about up", Quaternion::AngleAxis(180, Vector3::Up()), {1, 2, 3}, {-1, 2, -3}},
        {"euler applies z, then x, then y", Quaternion::Euler(90, 90, 0), Vector3::Up(), Vector3::Right()},
        {"composition applies the right factor first",
         Quaternion::AngleAxis(90, Vector3::Up()) * Quaternion::AngleAxis(90, Vector3::Right()),
         Vector3::Forward(), Vector3::Down()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.rotation * c.input, c.expected);
    }
}

TEST(Quaternion, LookRotationPointsForwardAlongTheFull3DVector)
{
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 expectedRight;
    };
    // Some directions aren't unit length, and the last is parallel to world up, where a cross
    // product with up is zero and the right axis has to come from elsewhere.
    const Case cases[] = {
        {"along +z", {0, 0, 1}, {1, 0, 0}},
        {"along +x: right is world -z", {1, 0, 0}, {0, 0, -1}},
        {"along -z", {0, 0, -5}, {-1, 0, 0}},
        {"tilted down towards a lower target", {0, -1, 1}, {1, 0, 0}},
        {"straight up still gives an orthonormal basis", {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::LookRotation(c.forward);
        ExpectNear(q * Vector3::Forward(), c.forward.Normalized());
        ExpectNear(q * Vector3::Right(), c.expectedRight);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::Up(), q * Vector3::Forward()), 0, 1e-5f);
    }
    // A zero direction has no heading, so the result falls back to facing forward.
    ExpectNear(Quaternion::LookRotation(Vector3::Zero()) * Vector3::Forward(), Vector3::Forward());
}

TEST(Quaternion, EulerAnglesRoundTrip)
{
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90.5f, 0}, {45, 270, 180}, {80, 10, 5}};
    for (const Vector3& angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        // The rotations are compared, not the angles, because different triples can mean the same
        // turn: 45, 270, 180 equals 135, 90, 0.
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << angles.x << " " << angles.y << " " << angles.z;
    }
}

TEST(Transform, WorldPoseFollowsTheParentChain)
{
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = scene.CreateObject("child", &parent);
    child.transform().SetLocalPosition({0, 0, 1});

    // The child's offset 0, 0, 1 is scaled to 0, 0, 2, turned by the yaw to 2, 0, 0 and moved by
    // 10 to reach 12, 0, 0.
    ExpectNear(child.transform().Position(), {12, 0, 0});
    ExpectNear(child.transform().Forward(), Vector3::Right());
    child.transform().SetPosition({10, 4, 0});
    // Going back, the world offset 0, 4, 0 from the parent is divided by its scale of 2.
    ExpectNear(child.transform().LocalPosition(), {0, 2, 0});

    child.SetParent(nullptr);   // keeps its world pose
    ExpectNear(child.transform().Position(), {10, 4, 0});
    // The scale once inherited from the parent has to move into the child's own when it is
    // detached.
    ExpectNear(child.transform().LossyScale(), {2, 2, 2});
}

TEST(Transform, TranslateRotateAroundAndLookAt)
{
    Scene scene;
    Transform& t = scene.CreateObject().transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Translate({0, 0, 2});                       // own forward is world +x
    ExpectNear(t.Position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.Position(), {2, 0, 2});

    t.SetPosition({5, 0, 0});
    t.SetRotation(Quaternion::Identity());
    t.RotateAround({0, 0, 0}, Vector3::Up(), 90);   // orbit a quarter turn about the origin
    // The orbit turns the object as well as moving it: its forward goes from +z to +x.
    ExpectNear(t.Position(), {0, 0, -5});
    ExpectNear(t.Forward(), Vector3::Right());

    // The target is straight above the object, so forward ends up parallel to world up.
    t.LookAt({0, 5, -5});
    ExpectNear(t.Forward(), Vector3::Up());
    // Turning about world up can't change a forward that already points along it.
    t.Rotate(Vector3::Up(), 90, Space::World);
    ExpectNear(t.Forward(), Vector3::Up());
}

TEST(Random, IntRangeExcludesTheUpperBoundAndSeedsReplay)
{
    Random a(42), b(42);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(6, 8);
        ASSERT_TRUE(v == 6 || v == 7) << v;
        sawLow |= v == 6;
        sawHighMinusOne |= v == 7;
        ASSERT_EQ(v, b.Range(6, 8));
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // b has to draw the same kinds of numbers in the same order, or the two generators would
        // fall out of step and a later comparison would fail.
        b.Range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty or reversed range gives back its first bound instead of failing.
    EXPECT_EQ(a.Range(3, 3), 3);
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
}

TEST(Matrix, PerspectiveKeepsPointsAheadInsideClipSpace)
{
    const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    // The view looks along +z, and depth runs from -1 at the near plane to 1 at the far plane once
    // divided by w.
    ExpectNear(p.MultiplyPoint({0, 0, 0.3f}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, 1000}), {0, 0, 1}, 1e-3f);
    const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // A matrix times its inverse should leave the point where it was, here with a move, a turn and
    // a scale combined.
    ExpectNear((trs * trs.Inverse()).MultiplyPoint3x4({4, 5, 6}), {4, 5, 6});
}
