// The home button and the continue button, pressed on the screen: the pause stops the waves, and
// the first wave after the resume comes one wave interval after it, however long the pause was.
#include <gtest/gtest.h>

#include "battle/LevelTable.h"
#include "platform/canvas/Button.h"
#include "sim/PlayerView.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

using sim::BattleRunner;
using sim::PlayerView;

// Runs frames until the next wave restamps the wave timer; the game time of that frame.
double NextWave(GameOnHeadlessWorld& game, double maxSeconds)
{
    const Timestamp before = game.ui->previousTime;
    const double giveUp = game.world.clock.Now() + maxSeconds;
    while (game.world.clock.Now() < giveUp) {
        game.runner->Frame();
        if (!game.ui->IsPause() && game.ui->previousTime != before) return game.world.clock.Now();
    }
    ADD_FAILURE() << "no wave within " << maxSeconds << " s";
    return 0;
}

TEST(Pause, TheNextWaveComesAWaveIntervalAfterTheResume)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    CanvasUI& ui = *game.ui;
    ASSERT_EQ(game.runner->Start(0, 1), sim::StartOutcome::Started);
    const double interval = ui.listLevelData[1].CreateWarriorTime;
    ASSERT_EQ(interval, 4);
    PlayerView& view = game.runner->View();

    NextWave(game, interval + 1);
    game.RunFor(1);
    EXPECT_FALSE(view.CanPress(ui.btContinue.Get()));
    ASSERT_TRUE(view.Press(ui.btHome.Get()));
    game.runner->Frame();
    ASSERT_TRUE(ui.IsPause());
    EXPECT_TRUE(PlayerView::Shown(ui.pnlLevel.Get()));

    // Twenty seconds on the level menu: five intervals, and no wave.
    const Timestamp paused = ui.previousTime;
    game.RunFor(20);
    EXPECT_EQ(ui.previousTime, paused);

    ASSERT_TRUE(view.Press(ui.btContinue.Get()));
    game.runner->Frame();
    ASSERT_FALSE(ui.IsPause());
    const double resumed = game.world.clock.Now();
    const double wave = NextWave(game, interval + 1);
    EXPECT_NEAR(wave - resumed, interval, BattleRunner::FrameSeconds + 1e-6);
    EXPECT_EQ(ui.PauseTime(), 0);   // the wave clears the pause it made up for
}

} // namespace
} // namespace gw::testing
