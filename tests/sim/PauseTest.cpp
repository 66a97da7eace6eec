// The home button and the continue button, pressed on the screen: the pause stops the waves, and
// the first wave after the resume comes one wave interval of game time after it, however long the
// pause was and at whatever game speed.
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

// Runs shown frames until the next wave restamps the wave timer; the wave's own stamp.
double NextWave(GameOnHeadlessWorld& game, double maxSeconds)
{
    const Timestamp before = game.ui->previousTime;
    const double giveUp = game.world.clock.Now() + maxSeconds;
    while (game.world.clock.Now() < giveUp) {
        game.runner->Frame();
        if (!game.ui->IsPause() && game.ui->previousTime != before) return *game.ui->previousTime;
    }
    ADD_FAILURE() << "no wave within " << maxSeconds << " s";
    return 0;
}

// Game seconds from the resume to the next wave, after a pause of twenty game seconds taken one
// second after a wave at level 0.
double WaveAfterResume(int gameSpeed)
{
    const std::filesystem::path data = test::ScratchFolder() / ("data" + std::to_string(gameSpeed));
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    CanvasUI& ui = *game.ui;
    game.world.speed.atBattleStart = gameSpeed;
    EXPECT_EQ(game.runner->Start(0, 1), sim::StartOutcome::Started);
    EXPECT_EQ(game.world.speed.Current(), gameSpeed);
    const double interval = ui.listLevelData[1].CreateWarriorTime;
    EXPECT_EQ(interval, 4);
    PlayerView& view = game.runner->View();

    NextWave(game, interval + 1);
    game.RunFor(1);
    EXPECT_FALSE(view.CanPress(ui.btContinue.Get()));
    EXPECT_TRUE(view.Press(ui.btHome.Get()));
    game.runner->Frame();
    EXPECT_TRUE(ui.IsPause());
    EXPECT_TRUE(PlayerView::Shown(ui.pnlLevel.Get()));

    // Twenty seconds on the level menu: five intervals, and no wave.
    const Timestamp paused = ui.previousTime;
    game.RunFor(20);
    EXPECT_EQ(ui.previousTime, paused);

    EXPECT_TRUE(view.Press(ui.btContinue.Get()));
    game.runner->Frame();
    EXPECT_FALSE(ui.IsPause());
    // The resume measured the pause from the stamp the home button made.
    const double resumed = *ui.previousTime + ui.pauseTime;
    EXPECT_GE(ui.pauseTime, 20);
    const double wave = NextWave(game, interval + 1);
    EXPECT_EQ(ui.pauseTime, 0);   // the wave clears the pause it made up for
    return wave - resumed;
}

TEST(Pause, TheNextWaveComesAWaveIntervalAfterTheResumeAtEveryGameSpeed)
{
    const double atX1 = WaveAfterResume(1);
    EXPECT_NEAR(atX1, 4, BattleRunner::FrameSeconds + 1e-6);
    for (int speed : {2, 3}) {
        SCOPED_TRACE(speed);
        EXPECT_NEAR(WaveAfterResume(speed), atX1, 1e-9);
    }
}

} // namespace
} // namespace gw::testing
