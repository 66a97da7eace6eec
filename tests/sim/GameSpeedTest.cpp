// The game speed end to end: a whole battle played at x3 by the scripted player ends as it does at
// x1 with the same seed, though the player sees and taps only once per three game frames. Units
// draw random numbers too, so when the player's taps land in other frames the orcs' kinds may
// differ, and with them how many waves the enemy's budget pays for (at level 0, one orc a wave: 13 of
// the dearest kind or 20 of the cheapest). So the two battles spend the same budget to its end in
// about the same game time; a wave timer that ran on shown frames would take three times as long.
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
        EXPECT_LT(atX1.enemyGoldLeft, 100);
        EXPECT_LT(atX3.enemyGoldLeft, 100);
        // Game seconds, not shown frames: at x3 the battle is not three times as long.
        EXPECT_NEAR(atX3.gameSeconds, atX1.gameSeconds, 0.3 * atX1.gameSeconds);
    }
}

} // namespace
} // namespace gw::testing
