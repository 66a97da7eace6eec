// The battle screen drawn by the game itself at the window shapes players bring, from 4:3 to 21:9
// and square, and the training level's hints with their lines. The images stay in the build folder
// (render-images/battle-screen) for people to look at; the widgets' rectangles are checked for
// overlap by the content tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <optional>
#include <string>

#include "GameShots.h"
#include "battle/CanvasUI.h"
#include "powers/BTWarrior.h"
#include "powers/HandClick.h"
#include "sim/PlayerView.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace {

using gw::testing::ChangedPixels;
using gw::testing::NewPlayerDataFolder;
using gw::testing::Picture;
using gw::testing::Shoot;
using gw::testing::ShootWith;

// Where a new player presses at each step of the tutorial, as --click takes it (window pixels from
// the top-left) in the default 1280 x 720 window: found on the game's own scene, so the presses
// follow the training camera wherever its start pose is.
struct TutorialPresses {
    std::string archer, tower, heavy;
};

TutorialPresses FindTutorialPresses()
{
    gw::testing::GameOnHeadlessWorld game(gw::test::ScratchFolder() / "data");
    EXPECT_EQ(game.world.screen.Height(), 720);
    gw::sim::PlayerView& view = game.runner->View();
    const auto click = [&](std::optional<gw::Vector2> point) {
        EXPECT_TRUE(point.has_value());
        if (!point) return std::string("0,0");
        return std::to_string(static_cast<int>(std::lround(point->x))) + "," +
               std::to_string(static_cast<int>(std::lround(static_cast<float>(game.world.screen.Height()) - point->y)));
    };
    TutorialPresses presses;
    EXPECT_EQ(game.runner->Start(-1, 1), gw::sim::StartOutcome::Started);
    presses.archer = click(view.PressPoint(game.ui->btArrow.Get()));
    view.Press(game.ui->btArrow.Get());
    game.runner->Frame();
    const gw::Vector3 tip = game.ui->imgHandClickArcher->transform().Position();
    presses.tower = click(gw::Vector2{tip.x, tip.y});
    view.Tap({tip.x, tip.y});
    game.runner->Frame();
    presses.heavy = click(view.PressPoint(game.ui->btHeavy.Get()));
    return presses;
}

// Level 2 a second in, the keys' line still up, in a window of each shape.
TEST(BattleScreenShot, EveryWindowShapeGetsTheWholeBattleScreen)
{
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {
        {"4x3", 1024, 768}, {"16x9", 1280, 720}, {"20x9", 2400, 1080}, {"21x9", 2520, 1080}, {"square", 1080, 1080}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string window = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const Picture shot = Shoot("battle-screen", std::string("level2-") + shape.name, "--level 2 --frames 60 --window " + window);
        ASSERT_FALSE(shot.Empty());
        EXPECT_EQ(shot.width, shape.width);
        EXPECT_EQ(shot.height, shape.height);
    }
}

// A new player's first battle: the first arrow with its line and the line that says what wins and
// loses; once the archer button is pressed, the hand on the tower with its own line; once the
// tower is tapped, the arrow at the heavy button with its line; once that is pressed, the hand
// before the gate with its line.
TEST(BattleScreenShot, TheTrainingHintsCarryTheirLines)
{
    const TutorialPresses at = FindTutorialPresses();
    const std::string archer = " --click 10:" + at.archer, tower = " --click 20:" + at.tower,
                      heavy = " --click 30:" + at.heavy;
    const Picture first = ShootWith(NewPlayerDataFolder("tutorial-first"), "battle-screen", "tutorial-first",
                                    "--level -1 --frames 40");
    const Picture hand = ShootWith(NewPlayerDataFolder("tutorial-tower"), "battle-screen", "tutorial-tower",
                                   "--level -1 --frames 40" + archer);
    const Picture button = ShootWith(NewPlayerDataFolder("tutorial-heavy"), "battle-screen", "tutorial-heavy",
                                     "--level -1 --frames 28" + archer + tower);
    const Picture ground = ShootWith(NewPlayerDataFolder("tutorial-gate"), "battle-screen", "tutorial-gate",
                                     "--level -1 --frames 60" + archer + tower + heavy);
    ASSERT_FALSE(first.Empty());
    ASSERT_FALSE(hand.Empty());
    ASSERT_FALSE(button.Empty());
    ASSERT_FALSE(ground.Empty());
    // The goal's line across the top of the field goes with the first arrow.
    EXPECT_GT(ChangedPixels(first, hand, 240, 305, 1040, 345), 2000) << "no goal line over the field";
}

} // namespace
