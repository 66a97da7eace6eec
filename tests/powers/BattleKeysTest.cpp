/*
 * Presses keys on a scripted battle and checks what the buttons, the joystick and the panels show
 * afterwards. KeysField wires a BattleKeys component to the fixture's canvas, joystick and hint
 * line, then begins a battle at the given level. Hold, Let and Stroke change the input and then
 * run frames, so an assertion sees the result of a frame that has passed. The level picks the
 * stage, and with it whether the joystick works sideways or up and down.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Image.h"
#include "platform/canvas/Input.h"
#include "platform/core/GameSpeed.h"
#include "powers/BattleKeys.h"
#include "powers/BTWarrior.h"
#include "powers/PlacementScene.h"

using namespace gw;
using namespace gw::testing;

namespace {

// The battle fixture with the keys on its canvas and a hint line on its battle screen.
struct KeysField : PlacementScene {
    // Begin comes after the wiring, so the battle starts with the references set. The hint starts
    // inactive, so a hint seen later was switched on by the running battle.
    explicit KeysField(int level = 0)
    {
        GameObject& holder = scene.CreateObject("battleKeys", &ui->gameObject());
        keys = &holder.AddComponent<BattleKeys>();
        keys->canvasUI = *ui;
        keys->joystick = *joystick;
        GameObject& line = scene.CreateObject("keysHint", ui->pnlGame.Get());
        line.SetActive(false);
        keys->hint = line;
        Begin(level);
    }

    // The key stays down afterwards; a test that needs the release calls Let.
    void Hold(Key key, int frames)
    {
        input.PressKey(key);
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Let(Key key)
    {
        input.ReleaseKey(key);
        Frame();
    }
    void Stroke(Key key)
    {
        Hold(key, 1);
        Let(key);
    }
    bool HintShown() const { return keys->hint->ActiveInHierarchy(); }

    BattleKeys* keys = nullptr;
};

} // namespace

TEST(BattleKeys, OneToFourChooseTheKindsAsTheirButtonsDo)
{
    KeysField f;
    const Ref<GameObject>* panels[] = {&f.ui->btHeavyPanel, &f.ui->btArrowPanel, &f.ui->btCavalryPanel, &f.ui->btElfPanel};
    const Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    // Ending on kind 0 matters for the hidden button below: Digit4 must leave 0 in place, and had
    // the loop ended on 3, that check would pass even if the key still chose.
    for (int kind : {2, 3, 1, 0}) {
        SCOPED_TRACE(kind);
        f.Stroke(keys[kind]);
        EXPECT_EQ(f.ui->createWarriorIndex, kind);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ((*panels[k])->GetComponent<Image>()->color.a, k == kind ? 0.5f : 0.0f);
    }
    // A button the player cannot see chooses nothing.
    f.ui->btElf->gameObject().SetActive(false);
    f.Stroke(Key::Digit4);
    EXPECT_EQ(f.ui->createWarriorIndex, 0);
}

TEST(BattleKeys, CameraKeysPushTheJoystickAlongThisStagesAxis)
{
    struct Case {
        const char* name;
        int level;
        Key key;
        float command;   // after ten frames held: 1 and nine ramps of 0.03 as ten drag notifications
    };
    const Case cases[] = {
        {"left on a sideways stage", 0, Key::Left, 1.27f},
        {"A on a sideways stage", 0, Key::A, 1.27f},
        {"right on a sideways stage", 5, Key::D, -1.27f},
        {"up on a sideways stage", 0, Key::Up, 0},
        {"up on an up-and-down stage", 7, Key::W, 1.27f},
        {"down on an up-and-down stage", 11, Key::Down, -1.27f},
        {"left on an up-and-down stage", 7, Key::Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysField f(c.level);
        const Vector3 before = f.ui->GetCamera()->transform().Position();
        f.Hold(c.key, 10);
        EXPECT_NEAR(f.joystick->moveZ, c.command, 1e-4f);
        if (c.command == 0) {
            EXPECT_EQ(f.ui->GetCamera()->transform().Position(), before) << "the other axis does nothing";
        }
        f.Let(c.key);
        EXPECT_EQ(f.joystick->moveZ, 0) << "letting go stops as a release does";
        EXPECT_EQ(f.joystick->imgMove->transform().Position(), f.joystick->v3imgMovePosition);
    }
}

TEST(BattleKeys, AKeyHeldRampsAlikeAtEveryGameSpeed)
{
    KeysField f;
    f.speed.Cycle();
    f.speed.Cycle();
    ASSERT_EQ(f.speed.Current(), 3);
    f.Hold(Key::Left, 10);
    // As ten drag notifications at x1 (1.27), within the ramp of the first shown frame's own
    // frames; thirty frames' full ramps would make it 1.87.
    EXPECT_NEAR(f.joystick->moveZ, 1.27f, 0.03f);
}

TEST(BattleKeys, AWheelNotchIsAShortPushOnlyWhereTheJoystickGoesUpAndDown)
{
    for (int level : {7, 0}) {
        SCOPED_TRACE(level);
        KeysField f(level);
        f.input.Scroll(-1);
        f.Frame();
        EXPECT_EQ(f.joystick->moveZ, level == 7 ? -1.0f : 0.0f);
        // Runs until the simulated time has passed the push's length by at least 0.05 s. The push
        // has to end by itself, since nothing is let go.
        for (int i = 0; i * PlacementScene::FrameSeconds < BattleKeys::WheelPushSeconds + 0.05; ++i) f.Frame();
        EXPECT_EQ(f.joystick->moveZ, 0);
    }
}

TEST(BattleKeys, SpacePausesAsTheHomeButtonAndResumesAsContinue)
{
    KeysField f;
    f.Stroke(Key::Space);
    EXPECT_TRUE(f.ui->IsPause());
    EXPECT_TRUE(f.ui->pnlLevel->ActiveSelf());
    f.Frame();
    // The first Stroke released the key, so this is a new press, now meeting a paused battle.
    f.Stroke(Key::Space);
    EXPECT_FALSE(f.ui->IsPause());
    EXPECT_FALSE(f.ui->pnlLevel->ActiveSelf());
}

TEST(BattleKeys, TheHintShowsInTheFirstBattleOnlyForAFewSeconds)
{
    KeysField f;
    EXPECT_TRUE(f.HintShown());
    for (int i = 0; i * PlacementScene::FrameSeconds < BattleKeys::HintSeconds + 0.1; ++i) f.Frame();
    EXPECT_FALSE(f.HintShown());
    f.ui->OnClickHome();
    f.Level(1);
    // One frame of the new battle gives a hint the chance to appear; without it the check could
    // pass too early.
    f.Frame();
    EXPECT_FALSE(f.HintShown()) << "the next battle is not the first";
}
