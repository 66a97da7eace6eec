// A revive through the rewarded video, pressed on the lost-result panel of a real battle: the
// battle goes on behind the panel, but while the full-screen video plays the scene stands still
// (no orc moves, no wave comes, the castle is not struck) and it takes up where it stood once the
// video is closed, with the revived castle.
#include <gtest/gtest.h>

#include <vector>

#include "platform/canvas/Button.h"
#include "platform/services/ads/PromoOverlay.h"
#include "sim/PlayerView.h"
#include "sim/SimFixture.h"
#include "support/ScratchFolder.h"
#include "units/EnemyWarrior.h"

namespace gw::testing {
namespace {

using sim::PlayerView;

std::vector<Vector3> OrcPositions(const CanvasUI& ui)
{
    std::vector<Vector3> positions;
    for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) {
        if (orc) positions.push_back(orc->transform().Position());
    }
    return positions;
}

bool AnyMoved(const std::vector<Vector3>& before, const std::vector<Vector3>& after)
{
    if (before.size() != after.size()) return true;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (Vector3::Distance(before[i], after[i]) > 1e-4f) return true;
    }
    return false;
}

TEST(RewardedVideo, TheBattleStandsStillWhileTheReviveVideoPlays)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    CanvasUI& ui = *game.ui;
    PlayerView& view = game.runner->View();
    PromoOverlay& video = game.world.ads.overlay;
    ASSERT_EQ(game.runner->Start(3, 1), sim::StartOutcome::Started);

    // Nobody defends: the castle falls and the panel offers the revive.
    ASSERT_TRUE(game.runner->RunUntil([&] { return view.CanPress(ui.btRevive.Get()); }, 600));
    const std::vector<Vector3> atTheFall = OrcPositions(ui);
    game.RunFor(1);
    EXPECT_TRUE(AnyMoved(atTheFall, OrcPositions(ui))) << "the battle goes on behind the lost-result panel";

    ASSERT_TRUE(view.Press(ui.btRevive.Get()));
    ASSERT_TRUE(game.runner->RunUntil([&] { return video.IsOpen(); }, 1));
    game.runner->Frame();   // the frame it opened in ran to its end; the scene stands still from here
    const std::vector<Vector3> held = OrcPositions(ui);
    ASSERT_FALSE(held.empty());
    const Timestamp waveStamp = ui.previousTime;
    const int enemyGold = ui.enemyGold;
    const double sceneNow = game.world.clock.Now();

    // Played to the end, it stays up until the player closes it; the reward's report comes meanwhile.
    int framesAfterTheEnd = 30;
    while (!video.Finished() || framesAfterTheEnd-- > 0) {
        game.runner->Frame();
        ASSERT_FALSE(AnyMoved(held, OrcPositions(ui))) << "an orc moved during the video";
        ASSERT_EQ(ui.previousTime, waveStamp) << "a wave came during the video";
        ASSERT_EQ(ui.enemyGold, enemyGold);
    }
    EXPECT_EQ(game.world.clock.Now(), sceneNow);
    // The reward came while the video was still up: the castle stands at half its energy again.
    EXPECT_EQ(ui.result, EResult::Deafult);
    EXPECT_EQ(ui.castleEnergy, 250);
    EXPECT_FALSE(PlayerView::Shown(ui.pnlLostResult.Get()));

    // Closed, the battle takes up where it stood.
    video.Close();
    game.runner->Frame();
    EXPECT_GT(ui.castleEnergy, 0);
    game.RunFor(1);
    EXPECT_TRUE(AnyMoved(held, OrcPositions(ui)));
    EXPECT_GT(game.world.clock.Now(), sceneNow);
}

} // namespace
} // namespace gw::testing
