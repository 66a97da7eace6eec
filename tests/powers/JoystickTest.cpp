/*
 * Tests the camera joystick in two halves: pushes of the pointer must become the command moveZ and
 * a knob position, and a given moveZ must move the stage's camera. Push goes through drag input,
 * while Hold writes moveZ directly and runs frames, so the camera tests do not depend on the ramp.
 * Levels come two to a stage, such as 5 and 6 on stage 3, and the stage decides the axis, the
 * speed and the limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/canvas/Image.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene3d/Camera.h"
#include "powers/PlacementScene.h"

using namespace gw;
using namespace gw::testing;

namespace {

constexpr Vector2 StickCentre{140, 140};

struct Stick : PlacementScene {
    explicit Stick(int level) { Begin(level); }

    Transform& Cam() const { return ui->GetCamera()->transform(); }
    Vector3 Knob() const { return joystick->imgMove->transform().Position(); }
    // Holds the stick and pushes it `count` times by about `offset` pixels from its centre; every
    // push moves the pointer by one pixel, so each one is a drag notification.
    void Push(Vector2 offset, int count)
    {
        // A second Push continues the drag already held, which is how the reversal cases change
        // side without letting go.
        if (!input.PointerHeld()) Press(StickCentre);
        for (int i = 0; i < count; ++i) Move(StickCentre + offset + Vector2{0.0f, i % 2 ? 1.0f : 0.0f});
    }
    // Frames of 1/8 s with the command held as it is.
    void Hold(float command, double seconds)
    {
        // Written past the pointer input, so a test can start at 5 without the 135 pushes that
        // ramping there takes.
        joystick->moveZ = command;
        Run(seconds, 0.125);
    }
};

// A tolerance of 0 asks for exact equality on each axis.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Restores the controller's tick choice, a static flag, whatever the test does.
struct FixedTick {
    explicit FixedTick(bool value) { CanvasUI::isFixed = value; }
    ~FixedTick() { CanvasUI::isFixed = false; }
};

} // namespace

TEST(Joystick, TheCommandStartsAtOneRampsToFiveAndJumpsOnAReversal)
{
    struct Push {
        Vector2 offset;
        int count;
    };
    struct Case {
        const char* name;
        int level;
        std::vector<Push> pushes;
        float moveZ;
    };
    const Vector2 left{-50, 0}, right{50, 0}, up{0, 50}, down{0, -50};
    // Left and up are positive. 140 pushes would ramp to 1 + 139 × 0.03 = 5.17 and are held at 5.
    // After 75 pushes the command is 3.22, and one push the other way gives -1 at once instead of
    // counting down. In the height-only case the pushes alternate between 0 and 1 pixel above the
    // centre; the last, at 0, gives exactly -1, so zero height counts as down.
    const Case cases[] = {
        {"a first push to the left", -1, {{left, 1}}, 1},
        {"a first push to the right", 0, {{right, 1}}, -1},
        {"ten pushes to the left", 0, {{left, 10}}, 1.27f},
        {"held left on a horizontal level", -1, {{left, 140}}, 5},
        {"held down on a vertical level", 12, {{down, 140}}, -5},
        {"a first push up on a vertical level", 7, {{up, 1}}, 1},
        {"a vertical level reads only the height", 7, {{right, 3}}, -1},
        {"a reversal after a long push", 0, {{left, 75}, {right, 1}}, -1},
        {"a reversal back", 2, {{right, 75}, {left, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stick s(c.level);
        for (const Push& p : c.pushes) s.Push(p.offset, p.count);
        if (std::fabs(c.moveZ) == 5) {
            EXPECT_EQ(s.joystick->moveZ, c.moveZ);
        } else {
            EXPECT_NEAR(s.joystick->moveZ, c.moveZ, 1e-4f);
        }
    }
}

TEST(Joystick, TheKnobFollowsOneAxisWithinTheElement)
{
    // The knob stays within 100 pixels of the centre: 140 + 300 becomes 240, while 140 + 30 stays
    // 170. The other axis keeps 140 wherever the pointer goes.
    struct Case {
        const char* name;
        int level;
        Vector2 offset;
        Vector3 knob;
    };
    // The element spans 40 to 240 on both axes; its knob sits at (140, 140).
    const Case cases[] = {
        {"far right on a horizontal level", 0, {300, 40}, {240, 140, 0}},
        {"far left on a horizontal level", 1, {-300, -40}, {40, 140, 0}},
        {"a little right", 3, {30, 60}, {170, 140, 0}},
        {"far up on a vertical level", 8, {40, 300}, {140, 240, 0}},
        {"far down on a vertical level", 11, {-40, -300}, {140, 40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stick s(c.level);
        // The cases leave the depth open; read before the push, it must come out unchanged.
        const float depth = s.Knob().z;
        s.Push(c.offset, 1);
        ExpectNear(s.Knob(), {c.knob.x, c.knob.y, depth});
    }
}

TEST(Joystick, LettingGoStopsTheCameraAtOnceAndRecentresTheKnob)
{
    Stick s(5);
    const Vector3 home = s.Knob();
    s.Push({-60, 0}, 20);
    ASSERT_GT(s.joystick->moveZ, 1);
    s.Release(StickCentre + Vector2{-60, 0});
    EXPECT_EQ(s.joystick->moveZ, 0);
    ExpectNear(s.Knob(), home);
    const Vector3 stopped = s.Cam().Position();
    s.Run(0.5, 0.125);
    ExpectNear(s.Cam().Position(), stopped, 0);
}

TEST(Joystick, EachStageMovesItsOwnCameraItsOwnWay)
{
    struct Case {
        const char* name;
        int level;
        float moveZ;
        bool paused;
        Vector3 after;   // from the stage camera's start pose, one frame of 1/8 s
    };
    // Stage k's camera starts at (100 k, 20, -30); stage 2's looks along +x, the others along +z.
    const Case cases[] = {
        {"stage 0 slides along x, drifting in depth and height", -1, -1, false, {3.75f, 19.625f, -29.25f}},
        {"level 0 moves the same camera", 0, -1, false, {3.75f, 19.625f, -29.25f}},
        {"stage 2 slides to its own left", 3, 2, false, {200, 20, -22.5f}},
        {"stage 3 travels along z", 5, 2, false, {300, 20, -22.5f}},
        {"stage 3 also while paused", 6, 2, true, {300, 20, -22.5f}},
        {"stage 4 travels along z", 7, 2, false, {400, 20, -22.5f}},
        {"stage 5 travels along x more slowly", 9, 2, false, {505, 20, -30}},
        {"stage 6 travels along z", 12, 2, false, {600, 20, -22.5f}},
        {"no command, no move", 5, 0, false, {300, 20, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stick s(c.level);
        s.ui->IsPause(c.paused);
        s.Hold(c.moveZ, 0.125);
        ExpectNear(s.Cam().Position(), c.after);
        // The other stages' cameras must stand exactly at their recorded starts; the battle's own
        // is skipped because it may have moved.
        for (int stage = 0; stage < 7; ++stage) {
            if (s.ui->cameras[stage].Get() == s.ui->GetCamera()) continue;
            ExpectNear(s.ui->cameras[stage]->transform().Position(), s.ui->listCameraVector[stage], 0);
        }
    }
}

TEST(Joystick, TheCameraStopsAtTheLimitsOfItsStage)
{
    // Stages treat an overshoot differently. Stage 0 gains 3.75 in x a frame: frame 13 reaches
    // 48.75 and the next would pass 50, so x becomes 50 while height and depth keep frame 13's
    // 15.125 and -20.25. Stage 2 moves 18.75 a frame and halts only once past the marker: -30,
    // -11.25, 7.5, 26.25, 45. Below the start, stages 0, 3 and 5 return to the whole start
    // position, so the nudge is gone.
    struct Case {
        const char* name;
        int level;
        Vector3 nudge;   // added to the camera's position before the command is held
        float moveZ;
        double seconds;
        Vector3 after;
    };
    // End markers: stage 0 at x 50, stage 3 at z 40, stage 5 at x 560, stage 2 at z 40.
    const Case cases[] = {
        {"stage 3 past the end stops exactly at its z", 5, {4, 0, 0}, 5, 1, {304, 20, 40}},
        {"stage 3 below the start goes back to the whole start", 5, {4, 3, 0}, -5, 1, {300, 20, -30}},
        {"stage 0 past the end keeps the height and depth it had", 0, {}, -1, 3, {50, 15.125f, -20.25f}},
        {"stage 0 below the start goes back to the start", -1, {0, 2, 1}, 1, 0.125, {0, 20, -30}},
        {"stage 5 past the end stops at its x", 10, {}, 5, 1, {560, 20, -30}},
        {"stage 5 below the start goes back to the start", 9, {0, 0, 5}, -5, 0.125, {500, 20, -30}},
        {"stage 2 stops one step past the end", 4, {}, 5, 1, {200, 20, 45}},
        {"stage 2 stops one step past the start", 3, {0, 0, 70}, -5, 1, {200, 20, -35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stick s(c.level);
        s.Cam().SetPosition(s.Cam().Position() + c.nudge);
        s.Hold(c.moveZ, c.seconds);
        ExpectNear(s.Cam().Position(), c.after);
        // Half a second more of the same command must change nothing; a camera that crept or
        // bounced at its limit would show here.
        s.Hold(c.moveZ, 0.5);
        ExpectNear(s.Cam().Position(), c.after);
    }
}

TEST(Joystick, StageOneOrbitsTheEndMarkerAtOneSpeedWhateverTheCommand)
{
    struct Case {
        float moveZ;
        float degrees;   // after one second, positive turning +z towards +x seen from above
    };
    for (const Case c : {Case{1, 30}, Case{5, 30}, Case{-3, -30}}) {
        SCOPED_TRACE(c.moveZ);
        Stick s(2);
        const Vector3 end = s.ui->GetCapsuleCollider()->transform().Position();
        auto yaw = [&] {
            const Vector3 offset = s.Cam().Position() - end;
            return std::atan2(offset.x, offset.z) * Rad2Deg;
        };
        const float before = yaw();
        const float distance = Vector3::Distance(s.Cam().Position(), end);
        s.Hold(c.moveZ, 1);
        float turned = yaw() - before;
        // The bearing jumps at 180 degrees: from 170 to -160 the plain difference is -330, and
        // adding 360 gives the real turn of 30.
        if (turned > 180) turned -= 360;
        if (turned <= -180) turned += 360;
        EXPECT_NEAR(turned, c.degrees, 0.01f);
        EXPECT_NEAR(Vector3::Distance(s.Cam().Position(), end), distance, 1e-3f);
        EXPECT_NEAR(s.Cam().Position().y, 20, 1e-3f);
        EXPECT_LT(Vector3::Angle(s.Cam().Forward(), end - s.Cam().Position()), 0.01f);
    }
}

TEST(Joystick, TheCameraPansAsFarPerShownFrameAtEveryGameSpeed)
{
    // The battle runs faster; the player's hand does not.
    for (int speed : {1, 2, 3}) {
        SCOPED_TRACE(speed);
        Stick s(5);
        // Speed 3 runs three game frames within the shown one; a camera moved in each of them
        // would reach z -7.5 instead of -22.5.
        s.speed.Set(speed);
        s.Hold(2, 0.125);
        ExpectNear(s.Cam().Position(), {300, 20, -22.5f});   // stage 3's travel along z at x1
    }
}

TEST(Joystick, TicksPerFixedStepOnlyWhenTheControllerSaysSo)
{
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        // Declared before the stick, so the flag is set before the battle begins and cleared after
        // the scene is gone.
        FixedTick tick(fixed);
        Stick s(5);
        s.joystick->moveZ = 1;
        const float z = s.Cam().Position().z;
        int steps = 0;
        for (int i = 0; i < 4; ++i) {
            // World's own Frame is called because it returns how many fixed steps ran. The fixed
            // case needs that count, since the steps need not fill the frames exactly.
            steps += s.World::Frame(PlacementScene::FrameSeconds);
        }
        const double ticked = fixed ? steps * s.engine.fixedStepSeconds : 4 * PlacementScene::FrameSeconds;
        EXPECT_NEAR(s.Cam().Position().z - z, 30 * ticked, 1e-4);
    }
}

TEST(CameraPose, TheNextBattleStartsFromThePoseRecordedAtStartUp)
{
    Stick s(1);
    const Vector3 position = s.Cam().Position();
    const Quaternion rotation = s.Cam().Rotation();
    s.Hold(1, 1);
    // Levels 1 and 2 share a camera. Without a real turn here, the checks after Level(2) would
    // pass even if nothing were restored.
    ASSERT_GT(Quaternion::Angle(s.Cam().Rotation(), rotation), 1);
    s.Level(2);
    ExpectNear(s.Cam().Position(), position, 0);
    EXPECT_LT(Quaternion::Angle(s.Cam().Rotation(), rotation), 1e-3f);
}
