#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Text.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "powers/RockWater.h"
#include "units/EnemyWarrior.h"

using namespace gw;
using namespace gw::testing;

namespace {

struct Menu : BattleFixture {
    explicit Menu(int maxLevel = 14)
    {
        Start();
        ui->gameData.maxLevel = maxLevel;
    }
    void Level(int level) { ClickLevel(level); }
    bool RefusalPlaying() const
    {
        return ui->audioSourceGame->IsPlaying() && ui->audioSourceGame->clip == ui->clipIncorrect;
    }
};

} // namespace

TEST(BattleSetup, ALockedLevelGivesTheRefusalCueAndChangesNothing)
{
    Menu m(3);   // levels -1, 0 and 1 unlocked
    m.Level(1);
    m.Run(4);
    const int gold = m.ui->gold;
    const std::size_t orcs = m.ui->listEnemyWarrior.size();
    m.Level(2);
    EXPECT_TRUE(m.RefusalPlaying());
    EXPECT_EQ(m.ui->level(), 1);
    EXPECT_EQ(m.ui->gold, gold);
    EXPECT_EQ(m.ui->listEnemyWarrior.size(), orcs);
}

TEST(BattleSetup, StartsFromTheLevelsRowWithAFullCastle)
{
    Menu m;
    m.Level(0);
    EXPECT_EQ(m.ui->level(), 0);
    EXPECT_EQ(m.ui->gold, 200);
    EXPECT_EQ(m.ui->enemyGold, 2000);
    EXPECT_EQ(m.ui->txtGold->text, "200");
    EXPECT_FLOAT_EQ(m.ui->castleEnergy, 500);
    EXPECT_FLOAT_EQ(m.ui->castleHealthBar->Value(), 500);
    EXPECT_FLOAT_EQ(m.ui->castleHealthBar->MaxValue(), 500);
    EXPECT_FALSE(Shown(m.ui->pnlLevel));
    EXPECT_FALSE(Shown(m.ui->firstCamera));
    EXPECT_TRUE(Shown(m.ui->levels[1]));
    EXPECT_FALSE(Shown(m.ui->levels[0]));
    EXPECT_TRUE(m.ui->audioSourceGamePlay->IsPlaying());
}

TEST(BattleSetup, SceneryAndLightByLevel)
{
    struct Case {
        int level;
        std::vector<Ref<GameObject> CanvasUI::*> shown;
        std::vector<Ref<GameObject> CanvasUI::*> hidden;
        Ref<Light> CanvasUI::*light;
    };
    const Case cases[] = {
        {-1, {&CanvasUI::level0And1, &CanvasUI::level1ForGame}, {&CanvasUI::plane}, &CanvasUI::light1},
        {0, {&CanvasUI::level0And1}, {&CanvasUI::level1ForGame}, &CanvasUI::light1},
        {2, {}, {&CanvasUI::level0And1, &CanvasUI::plane}, &CanvasUI::light2},
        {3, {&CanvasUI::plane}, {}, &CanvasUI::light3},
        {7, {&CanvasUI::level7And8, &CanvasUI::level7ForGame}, {&CanvasUI::level8ForGame, &CanvasUI::tentLevel8},
         &CanvasUI::light4},
        {8, {&CanvasUI::level7And8, &CanvasUI::level8ForGame, &CanvasUI::tentLevel8}, {&CanvasUI::level7ForGame},
         &CanvasUI::light4},
        {10, {&CanvasUI::level9And10}, {&CanvasUI::level7And8}, &CanvasUI::light4},
        {12, {&CanvasUI::level11And12}, {&CanvasUI::waterDynamicLevel8, &CanvasUI::waterFallLevel8}, &CanvasUI::light4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Menu m;
        m.Level(-1);   // something to clear first
        m.Level(c.level);
        for (auto field : c.shown) EXPECT_TRUE(Shown((*m.ui).*field));
        for (auto field : c.hidden) EXPECT_FALSE(Shown((*m.ui).*field));
        for (Ref<Light> CanvasUI::*light : {&CanvasUI::light1, &CanvasUI::light2, &CanvasUI::light3, &CanvasUI::light4}) {
            EXPECT_EQ(((*m.ui).*light)->IsActiveAndEnabled(), light == c.light);
        }
    }
}

TEST(BattleSetup, StartingTwiceLeavesOneSetOfCopies)
{
    for (int level : {8, 12}) {
        SCOPED_TRACE(level);
        Menu m;
        m.Level(level);
        m.Level(level);
        m.Run(0.125);
        const std::size_t rocks = level == 8 ? m.ui->listCloneRocks.size() : m.ui->rockClones.size();
        EXPECT_EQ(rocks, 2u);
        EXPECT_EQ(m.scene.FindObjectsOfType<RockWater>().size(), level == 12 ? 2u : 0u);
    }
}

TEST(BattleSetup, ANewBattleRemovesTheUnitsOfThePausedOne)
{
    Menu m;
    m.Level(5);
    m.Run(4);
    ASSERT_FALSE(m.ui->listEnemyWarrior.empty());
    const Ref<EnemyWarrior> orc = m.ui->listEnemyWarrior.front();
    BattleFixture::Click(m.ui->btHome);
    m.Level(6);
    EXPECT_TRUE(m.ui->listEnemyWarrior.empty());
    EXPECT_FALSE(orc);
    EXPECT_FALSE(m.ui->IsPause());
}

TEST(BattleSetup, TheBattleCameraGoesBackToItsStartPose)
{
    Menu m;
    Camera& camera = *m.ui->cameras[3].Get();
    const Vector3 start = camera.transform().Position();
    m.Level(5);
    camera.transform().SetPosition({1, 2, 3});
    camera.transform().Rotate(Vector3::Up(), 40);
    m.Level(6);
    EXPECT_LT(Vector3::Distance(camera.transform().Position(), start), 1e-4f);
    EXPECT_LT(Quaternion::Angle(camera.transform().Rotation(), Quaternion::Euler(30, 0, 0)), 0.01f);
}

TEST(BattleSetup, TheTrainingLevelsHintsAppearOnlyUntilTheTutorialIsDone)
{
    Menu m;
    m.Level(-1);
    EXPECT_TRUE(Shown(m.ui->imgArrowSelectArcher));
    m.ui->imgArrowSelectArcher->gameObject().SetActive(false);
    m.ui->imgArrowSelectSword->gameObject().SetActive(true);
    m.ui->gameData.isCompleteLevel1 = true;
    m.Level(-1);
    EXPECT_FALSE(Shown(m.ui->imgArrowSelectArcher));
    EXPECT_TRUE(Shown(m.ui->imgArrowSelectSword));   // left as it was
    m.Level(0);
    EXPECT_FALSE(Shown(m.ui->imgArrowSelectSword));
}

TEST(BattleSetup, ResumingMeasuresTheLatestPauseOnly)
{
    Menu m;
    m.Level(0);
    BattleFixture::Click(m.ui->btHome);
    m.Run(5);
    BattleFixture::Click(m.ui->btContinue);
    EXPECT_DOUBLE_EQ(m.ui->PauseTime(), 5);
    BattleFixture::Click(m.ui->btHome);
    m.Run(12.5);
    BattleFixture::Click(m.ui->btContinue);
    EXPECT_DOUBLE_EQ(m.ui->PauseTime(), 12.5);
    EXPECT_FALSE(Shown(m.ui->btContinue));
    EXPECT_TRUE(m.ui->audioSourceGamePlay->IsPlaying());
}
