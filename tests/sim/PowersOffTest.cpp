// A scripted player with its powers turned off plays the level through without ever pressing a
// power button, and a battle in which the basic player revives through the video goes on after
// the video: the video holds the game's clock, so a player that waited for its next turn in game
// time before closing it would hold the battle for ever.
#include <gtest/gtest.h>

#include "sim/Player.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

// Level 0 offers the elf archers late in the battle, once the gold on both sides runs low; its
// thin income lets the orcs reach the gate before that, and with this seed they bring the castle
// down once when the elves do not come.
constexpr int PowerLevel = 0;
constexpr std::uint64_t Seed = 5;

TEST(PowersOff, NoPowerIsPressedAndARevivedBattleGoesOnToItsEnd)
{
    struct Case {
        const char* player;
        bool powers;
        bool powersUsed;
    };
    const Case cases[] = {
        {"basic", true, true},
        {"basic", false, false},
        {"random", false, false},
    };
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + (c.powers ? " with powers" : " without powers"));
        GameOnHeadlessWorld game(data);
        ASSERT_EQ(game.runner->Start(PowerLevel, Seed), sim::StartOutcome::Started);
        const std::unique_ptr<sim::Player> player = sim::MakePlayer(c.player, Seed, c.powers);
        const sim::BattleReport report = game.runner->Play(*player, {600, 0});
        EXPECT_NE(report.result, "Open") << sim::ToText(report);
        EXPECT_EQ(!report.powersUsed.empty(), c.powersUsed) << sim::ToText(report);
        if (std::string(c.player) == "basic" && !c.powers) {
            // The castle fell and the revive brought it back: the battle ran on past the video.
            EXPECT_LE(report.castleEnergyMin, 0) << sim::ToText(report);
            EXPECT_GT(report.castleEnergyEnd, 0) << sim::ToText(report);
        }
    }
}

} // namespace
} // namespace gw::testing
