// The random player: a seed replays its battle exactly, through the screen, and it does place
// warriors (a player who never got a tap through would search nothing).
#include <gtest/gtest.h>

#include "sim/Player.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

sim::BattleReport PlayLevel0(const std::filesystem::path& data, std::uint64_t seed)
{
    GameOnHeadlessWorld game(data);
    EXPECT_EQ(game.runner->Start(0, seed), sim::StartOutcome::Started);
    const std::unique_ptr<sim::Player> player = sim::MakePlayer("random", seed);
    return game.runner->Play(*player, {600, 0});
}

TEST(RandomPlayer, ASeedReplaysItsBattleAndWarriorsArePlaced)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    const sim::BattleReport first = PlayLevel0(data, 5);
    const sim::BattleReport again = PlayLevel0(data, 5);
    EXPECT_EQ(sim::ToJson(first), sim::ToJson(again));
    EXPECT_GT(first.goldSpent, 0) << sim::ToText(first);
    EXPECT_NE(first.result, "Open");
}

} // namespace
} // namespace gw::testing
