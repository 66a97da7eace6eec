// The mounted mage of level 8 on the fixture's valley: the template at (800, 0, 20), his tent 20 m
// further along z (see BattleFixture.h).
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene3d/Camera.h"
#include "units/MageWarrior.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

// A battle at level 8, so its dam rocks are in place, with the water button pressed.
struct Valley : UnitFixture {
    explicit Valley(Vector3 mageStart = {800, 0, 20})
    {
        ui->gameData.maxLevel = 14;
        ClickLevel(8);
        ui->mountedMageWarrior->transform().SetPosition(mageStart);
        Click(ui->btWaterFall);
        mage = ui->mageWarriorClone.Get();
    }
    bool Released() const { return !ui->tentLevel8->ActiveSelf(); }
    std::string Clip() const
    {
        const Animation* clips = mage->GetComponent<Animation>();
        return clips ? clips->CurrentClipName() : std::string();
    }

    MageWarrior* mage = nullptr;
};

} // namespace

TEST(MountedMage, RidesToHisTentAtFiveMetresASecondPausedOrNotThenCastsFourSecondsAndReleasesTheWater)
{
    Valley v;
    ASSERT_NE(v.mage, nullptr);
    EXPECT_NE(&v.mage->gameObject(), &v.ui->mountedMageWarrior->gameObject());
    EXPECT_TRUE(v.ui->isWaterFallClick);
    const Ref<MageWarrior> mage(v.mage);
    const Ref<Camera> camera = v.mage->camera;
    v.Frames();
    EXPECT_EQ(v.screen.CurrentCamera(), camera.Get());   // his own view, over the battle camera

    // Riding: 5 m/s towards the tent, also while the battle is paused.
    v.ui->IsPause(true);
    v.Frames(8);
    EXPECT_NEAR(mage->transform().Position().z, 20 + 5 * 9 * FrameSeconds, 0.05f);
    EXPECT_NEAR(mage->transform().Position().x, 800, 0.05f);
    EXPECT_EQ(v.Clip(), "ride");
    v.ui->IsPause(false);

    // Within 7 m after 13.125 m, ridden in 21 frames; the cast then runs 4 s and releases the water.
    v.Frames(12);
    EXPECT_EQ(v.Clip(), "ride");
    v.Frames();
    EXPECT_EQ(v.Clip(), "cast");
    ASSERT_TRUE(mage->fightTime.has_value());
    const double castFrom = *mage->fightTime;
    while (!v.Released() && v.clock.Now() < castFrom + 5) v.Frames();
    EXPECT_EQ(v.clock.Now(), castFrom + 4);
    EXPECT_TRUE(mage->isBrock);
    EXPECT_FALSE(camera->gameObject().ActiveSelf());
    EXPECT_TRUE(v.ui->waterFallLevel8->ActiveSelf());
    EXPECT_TRUE(v.ui->waterFallLevel8->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(v.ui->waterDynamicLevel8->ActiveSelf());
    ASSERT_EQ(v.ui->listCloneRocks.size(), 2u);
    std::vector<float> rockHeights;
    for (const Ref<GameObject>& rock : v.ui->listCloneRocks) {
        EXPECT_FALSE(rock->GetComponent<Rigidbody>()->isKinematic);
        rockHeights.push_back(rock->transform().Position().y);
    }

    // Done: he stands; the rocks fall and are gone 15 s after the release, the mage after 10.
    v.Frames();
    EXPECT_EQ(v.Clip(), "stand");
    v.Frames(8);
    for (std::size_t i = 0; i < rockHeights.size(); ++i) {
        EXPECT_LT(v.ui->listCloneRocks[i]->transform().Position().y, rockHeights[i] - 1) << "rock " << i;
    }
    v.Run(10 - 10 * FrameSeconds);
    EXPECT_TRUE(mage);
    v.Frames();
    EXPECT_FALSE(mage);
    EXPECT_FALSE(v.ui->mageWarriorClone);
    v.Run(5 - FrameSeconds);
    EXPECT_TRUE(v.ui->listCloneRocks[0]);
    v.Frames();
    EXPECT_FALSE(v.ui->listCloneRocks[0]);
    EXPECT_FALSE(v.ui->listCloneRocks[1]);
    EXPECT_EQ(v.ui->listCloneRocks.size(), 2u);   // emptied by the next set-up, not here
}

TEST(MountedMage, StartingWithinSevenMetresOfTheTentCastsAtOnceAndReleasesExactlyOnceFourSecondsLater)
{
    Valley v({800, 0, 34});
    const Vector3 start = v.mage->transform().Position();
    v.Frames();
    EXPECT_EQ(v.Clip(), "cast");
    ASSERT_TRUE(v.mage->fightTime.has_value());
    EXPECT_EQ(*v.mage->fightTime, v.clock.Now());
    v.Frames(31);
    EXPECT_FALSE(v.Released());
    v.Frames();
    EXPECT_TRUE(v.Released());
    EXPECT_EQ(v.mage->transform().Position(), start);   // he never rode

    // Put back as it was, the scenery stays: the mage does not release a second time.
    v.ui->tentLevel8->SetActive(true);
    v.ui->waterDynamicLevel8->SetActive(false);
    v.Frames(16);
    EXPECT_TRUE(v.ui->tentLevel8->ActiveSelf());
    EXPECT_FALSE(v.ui->waterDynamicLevel8->ActiveSelf());
}

TEST(MountedMage, ANewBattleRemovesTheMageAndPutsTheValleyBack)
{
    Valley v({800, 0, 34});
    const Ref<MageWarrior> mage(v.mage);
    v.Frames(40);
    ASSERT_TRUE(v.ui->waterDynamicLevel8->ActiveSelf());
    v.ClickLevel(8);
    v.Frames();
    EXPECT_FALSE(mage);
    EXPECT_FALSE(v.ui->waterDynamicLevel8->ActiveSelf());
    EXPECT_EQ(v.ui->waterDynamicLevel8->transform().Position().y, 0);
    EXPECT_FALSE(v.ui->waterFallLevel8->ActiveSelf());
    EXPECT_TRUE(v.ui->tentLevel8->ActiveSelf());
    EXPECT_EQ(v.ui->listCloneRocks.size(), 2u);
    for (const Ref<GameObject>& rock : v.ui->listCloneRocks) EXPECT_TRUE(rock->GetComponent<Rigidbody>()->isKinematic);
}
