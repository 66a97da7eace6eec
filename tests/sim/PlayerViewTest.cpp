// What the scripted players can press: only what a finger on the glass would reach.
#include <gtest/gtest.h>

#include "platform/canvas/Button.h"
#include "powers/BTWarrior.h"
#include "powers/Gate.h"
#include "sim/PlayerView.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"
#include "units/Warrior.h"

namespace gw::testing {
namespace {

using sim::PlayerView;

TEST(PlayerView, PressesReachOnlyWhatIsOnTopAndTapsMeetTheFieldThroughTheView)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    CanvasUI& ui = *game.ui;
    PlayerView& view = game.runner->View();
    game.runner->Frame();

    // The level menu covers the battle screen and its buttons.
    EXPECT_TRUE(view.CanPress(ui.btLevel3.Get()));
    EXPECT_FALSE(view.CanPress(ui.btHome.Get()));
    EXPECT_FALSE(view.CanPress(ui.btArrow.Get()));
    EXPECT_FALSE(view.Press(ui.btHome.Get()));

    ASSERT_EQ(game.runner->Start(3, 1), sim::StartOutcome::Started);
    EXPECT_TRUE(view.CanPress(ui.btHome.Get()));
    EXPECT_TRUE(view.CanPress(ui.btArrow.Get()));
    EXPECT_FALSE(view.CanPress(ui.btLevel3.Get()));
    EXPECT_FALSE(view.CanPress(ui.btRocks.Get()));   // hidden until its level offers it

    // The gate's walk, seen through the stage's battle camera, is where a tap puts an archer.
    ASSERT_TRUE(view.ShowsBattleView());
    const Gate* gate = ui.GetGate();
    ASSERT_NE(gate, nullptr);
    const std::optional<Vector2> onScreen = view.ScreenPointOf(gate->transform().TransformPoint({0, 8.6f, -2.9f}));
    ASSERT_TRUE(onScreen.has_value());
    EXPECT_EQ(view.FieldMarkerAt(*onScreen), gate);
    ASSERT_TRUE(view.Press(ui.btArrow.Get()));
    game.runner->Frame();
    const int gold = ui.gold;
    view.Tap(*onScreen);
    game.runner->Frame();
    EXPECT_EQ(ui.gold, gold - 120);
    ASSERT_EQ(ui.listWarrior.size(), 1u);
    EXPECT_TRUE(ui.listWarrior[0]->IsOnGate());
}

} // namespace
} // namespace gw::testing
