// The first run of a new player, played through the screen: the training level's hints lead the
// way, its tutorial is saved the moment it is done, winning it unlocks level 0, and the next run
// over the same data folder can start that level.
#include <gtest/gtest.h>

#include "platform/canvas/Image.h"
#include "platform/persistence/ProgressFile.h"
#include "powers/HandClick.h"
#include "sim/BasicPlayer.h"
#include "sim/PlayerView.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

using sim::PlayerView;
using sim::StartOutcome;

GameData Saved(const std::filesystem::path& data)
{
    const ProgressLoadResult loaded = LoadProgress((data / "gm.dat").string());
    return loaded.status == ProgressLoadStatus::Loaded ? loaded.data : GameData{};
}

TEST(TrainingLevel, TheTutorialIsSavedWhenDoneAndTheWinUnlocksLevelZeroForTheNextRun)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    {
        GameOnHeadlessWorld game(data);
        CanvasUI& ui = *game.ui;
        EXPECT_EQ(game.runner->Start(0, 1), StartOutcome::Locked);
        ASSERT_EQ(game.runner->Start(-1, 1), StartOutcome::Started);
        EXPECT_TRUE(PlayerView::Shown(ui.imgArrowSelectArcher.Get()));

        // The four hints one after the other, each gone before the next shows.
        sim::BasicPlayer basic;
        basic.BeginBattle(game.runner->View());
        const double start = game.world.clock.Now();
        bool groundHintSeen = false;
        while (!(groundHintSeen && !PlayerView::Shown(ui.imgHandClickSword.Get()))) {
            ASSERT_LT(game.world.clock.Now() - start, 30) << "the tutorial did not finish";
            game.runner->Frame(&basic, game.world.clock.Now() - start);
            groundHintSeen = groundHintSeen || PlayerView::Shown(ui.imgHandClickSword.Get());
        }
        EXPECT_TRUE(Saved(data).isCompleteLevel1);
        EXPECT_EQ(Saved(data).maxLevel, 1);

        const sim::BattleReport report = game.runner->Play(basic, {});
        EXPECT_EQ(report.result, "Win");
        EXPECT_GE(report.placed.at("archer"), 1);
        EXPECT_GE(report.placed.at("heavy"), 1);
        const GameData after = Saved(data);
        EXPECT_EQ(after.maxLevel, 2);
        EXPECT_EQ(after.okLevel, 1);
        EXPECT_TRUE(after.isCompleteLevel1);
    }

    GameOnHeadlessWorld next(data);
    ASSERT_EQ(next.runner->Start(0, 2), StartOutcome::Started);
    EXPECT_EQ(next.ui->level(), 0);
    EXPECT_FALSE(PlayerView::Shown(next.ui->imgArrowSelectArcher.Get()));
    EXPECT_FALSE(PlayerView::Shown(next.ui->listLockImage[1].Get()));
}

} // namespace
} // namespace gw::testing
