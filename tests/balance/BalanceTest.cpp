// The balance of every level, played end to end on the game's scene: the basic player wins each
// one and the idle player loses it, the castle fallen. One battle per test, so they run side by side.
//
// The seed is fixed; the battles replay exactly. A level that stops being won is a balance change:
// run `gatewarden-sim --level L --player basic --seed S` over a few seeds to see how far it moved.
#include <gtest/gtest.h>

#include "battle/LevelTable.h"
#include "sim/Player.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

constexpr std::uint64_t Seed = 1;

struct Battle {
    int level;
    std::string player;
};

void PrintTo(const Battle& b, std::ostream* out) { *out << b.player << " at level " << b.level; }

struct Balance : ::testing::TestWithParam<Battle> {};

TEST_P(Balance, BasicWinsAndIdleLoses)
{
    const Battle& battle = GetParam();
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    ASSERT_EQ(game.runner->Start(battle.level, Seed), sim::StartOutcome::Started);
    const std::unique_ptr<sim::Player> player = sim::MakePlayer(battle.player);
    const sim::BattleReport report = game.runner->Play(*player, {600, 0});
    const int sent = [&] {
        int n = 0;
        for (const auto& [kind, count] : report.orcsSent) n += count;
        return n;
    }();
    if (battle.player == "basic") {
        EXPECT_EQ(report.result, "Win") << sim::ToText(report);
        EXPECT_LT(report.enemyGoldLeft, 100);
        EXPECT_EQ(report.orcsKilled, report.orcsSent);
    } else {
        EXPECT_EQ(report.result, "Lost") << sim::ToText(report);
        EXPECT_LE(report.castleEnergyEnd, 0);
        EXPECT_EQ(report.goldSpent, 0);
    }
    EXPECT_GT(sent, 0);
}

std::vector<Battle> EveryLevelByBothPlayers()
{
    std::vector<Battle> battles;
    for (int level = FirstLevel; level <= LastLevel; ++level) {
        battles.push_back({level, "basic"});
        battles.push_back({level, "idle"});
    }
    return battles;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Balance, ::testing::ValuesIn(EveryLevelByBothPlayers()),
                         [](const ::testing::TestParamInfo<Battle>& param) {
                             const int level = param.param.level;
                             return param.param.player + "_level" + (level < 0 ? "T" : std::to_string(level));
                         });

} // namespace
} // namespace gw::testing
