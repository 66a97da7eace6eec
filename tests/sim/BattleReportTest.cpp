// The runner's report and the level menu's card are one set of figures: a whole battle of the
// game's scene, then both compared, and the new figures checked against what they describe.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/LevelStars.h"
#include "sim/BasicPlayer.h"
#include "sim/BattleReport.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

TEST(BattleReport, TheRunnersReportIsTheCardsAndItsFiguresHoldTogether)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    ASSERT_EQ(game.runner->Start(0, 1), sim::StartOutcome::Started);
    sim::BasicPlayer basic;
    const sim::BattleReport report = game.runner->Play(basic, {});
    ASSERT_EQ(report.result, "Win");

    ASSERT_TRUE(game.ui->lastReport);
    BattleReport card = *game.ui->lastReport;
    card.seed = report.seed;
    EXPECT_EQ(sim::ToJson(card), sim::ToJson(report));

    // One sample a second from the level button on, the first at full energy.
    EXPECT_EQ(report.energySampleSeconds, 1);
    EXPECT_EQ(report.castleEnergy.size(), static_cast<std::size_t>(std::floor(report.gameSeconds)) + 1);
    EXPECT_EQ(report.castleEnergy.front(), report.castleEnergyMax);
    for (const float energy : report.castleEnergy) EXPECT_GE(energy, report.castleEnergyMin);
    for (const auto& [kind, lost] : report.lost) EXPECT_LE(lost, report.placed.at(kind)) << kind;
    EXPECT_EQ(report.stars, StarsForEnergy(report.castleEnergyEnd, report.castleEnergyMax));
    EXPECT_EQ(LevelStars::Load((data / StarsFileName).string()).Best(0), report.stars);
}

} // namespace
} // namespace gw::testing
