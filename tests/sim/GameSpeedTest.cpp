// The game speed end to end: a whole battle played at x3 by the scripted player ends as it does at
// x1 with the same seed, though the player sees and taps only once per three game frames. Units
// draw random numbers too, so when the player's taps land in other frames the orcs' kinds may
// differ, and with them what the enemy's budget pays for: the last wave may come one sooner or
// later. The waves before it are timed by the game clock alone.
#include <gtest/gtest.h>

#include "sim/BasicPlayer.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

sim::BattleReport Battle(int level, int gameSpeed)
{
    const std::filesystem::path data = test::ScratchFolder() / ("x" + std::to_string(gameSpeed));
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    game.world.speed.atBattleStart = gameSpeed;
    EXPECT_EQ(game.runner->Start(level, 7), sim::StartOutcome::Started);
    sim::BasicPlayer player;
    return game.runner->Play(player, {.maxGameSeconds = 600});
}

TEST(GameSpeed, ABattleAtX3EndsAsItDoesAtX1WithTheSameSeed)
{
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        const sim::BattleReport atX1 = Battle(level, 1);
        const sim::BattleReport atX3 = Battle(level, 3);
        ASSERT_EQ(atX1.result, "Win");
        EXPECT_EQ(atX3.result, atX1.result);
        EXPECT_NEAR(atX3.waves, atX1.waves, 1);
        // Game seconds, not shown frames: at x3 the battle is not three times as long.
        EXPECT_NEAR(atX3.gameSeconds, atX1.gameSeconds, 0.3 * atX1.gameSeconds);
    }
}

} // namespace
} // namespace gw::testing
