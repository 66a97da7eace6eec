#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/BattleFixture.h"
#include "links/PanelNewGame.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "platform/core/Log.h"
#include "platform/persistence/ProgressFile.h"
#include "platform/scene3d/Camera.h"

using namespace gw;
using namespace gw::testing;

TEST(StartUp, HidesTheLevelsSetsTheDialAndRecordsTheCameraPoses)
{
    BattleFixture f;
    f.Start();
    for (const Ref<GameObject>& root : f.ui->levels) EXPECT_FALSE(Shown(root));
    EXPECT_FLOAT_EQ(f.ui->enemyGoldDial->Value(), 50);
    EXPECT_TRUE(Shown(f.ui->btElf));
    EXPECT_EQ(f.ui->imgStore1->sprite, f.ui->spriteGoogle);
    ASSERT_EQ(f.ui->listCameraVector.size(), 7u);
    EXPECT_EQ(f.ui->dicCamData.size(), 7u);
    EXPECT_FLOAT_EQ(f.ui->listCameraVector[2].x, 200);
    EXPECT_TRUE(f.ui->audioSourceGamePlay);
    // A new player: only level -1 is open and nothing is completed.
    EXPECT_FALSE(Shown(f.ui->listLockImage[0]));
    EXPECT_TRUE(Shown(f.ui->listLockImage[1]));
    EXPECT_FALSE(Shown(f.ui->listOKImage[0]));
}

TEST(StartUp, AMissingReferenceEndsStartUpThereWithOneLoggedLine)
{
    BattleFixture f;
    f.scene.Destroy(f.ui->cameras[4]->gameObject());   // reading the cameras' start positions fails
    LogCapture log;
    f.Start();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cameras"));
    EXPECT_FALSE(Shown(f.ui->levels[0]));                  // the scenery was hidden before that
    EXPECT_FLOAT_EQ(f.ui->enemyGoldDial->Value(), 0);      // the dial, set after it, was not
    EXPECT_TRUE(f.ui->dicCamData.empty());
}

TEST(ProgressStore, RecordsRoundTripAndUnlockWhatTheyShould)
{
    struct Case {
        const char* name;
        GameData stored;
        GameData afterStartUp;
        int lockMarksHidden;
    };
    const Case cases[] = {
        {"a record with five unlocked", {5, 4, false}, {5, 4, false}, 5},
        {"every unlocked level completed: one more opens", {13, 13, false}, {14, 13, false}, 14},
        {"all fourteen won stays at fourteen", {14, 14, true}, {14, 14, true}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture f;
        ASSERT_TRUE(SaveProgress(f.ProgressFile(), c.stored));
        f.Start();
        EXPECT_EQ(f.ui->gameData, c.afterStartUp);
        EXPECT_EQ(LoadProgress(f.ProgressFile()).data, c.afterStartUp);
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(Shown(f.ui->listLockImage[static_cast<std::size_t>(i)]), i >= c.lockMarksHidden) << i;
            EXPECT_EQ(Shown(f.ui->listOKImage[static_cast<std::size_t>(i)]), i < c.afterStartUp.okLevel) << i;
        }
    }
}

TEST(ProgressStore, ADamagedFileIsLoggedAndTheDefaultsStand)
{
    BattleFixture f;
    std::ofstream(f.ProgressFile(), std::ios::binary) << "not a progress record";
    LogCapture log;
    f.Start();
    EXPECT_EQ(f.ui->gameData, GameData{});
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(f.ui->enemyGoldDial->Value(), 50);   // start-up went on
}

TEST(ProgressStore, MissingMarksAreLoggedAndTheRecordIsKept)
{
    BattleFixture f;
    ASSERT_TRUE(SaveProgress(f.ProgressFile(), GameData{5, 4, false}));
    f.ui->listOKImage.resize(2);
    LogCapture log;
    f.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "completed mark"));
    EXPECT_EQ(f.ui->gameData, (GameData{5, 4, false}));
    EXPECT_TRUE(Shown(f.ui->listOKImage[1]));
}

TEST(BattleEnd, GivingUpOpensTheNewGamePanelOnlyOnceEveryLevelIsWon)
{
    for (int okLevel : {13, 14}) {
        SCOPED_TRACE(okLevel);
        BattleFixture f;
        f.Start();
        f.ui->gameData = GameData{14, okLevel, true};
        BattleFixture::Click(f.ui->btLevel0);
        BattleFixture::Click(f.ui->btHome);
        const PanelNewGame* panel = f.scene.FindObjectOfType<PanelNewGame>(true);
        EXPECT_FALSE(Shown(&panel->gameObject()));   // the home button never shows it
        BattleFixture::Click(f.ui->btLevel0);
        f.ui->castleEnergy = 0;
        f.Run(0.125);
        BattleFixture::Click(f.ui->btCloseLostResultPanel);
        EXPECT_EQ(Shown(&panel->gameObject()), okLevel == 14);
        EXPECT_TRUE(f.ui->IsPause());
        EXPECT_FALSE(Shown(f.ui->btContinue));
        EXPECT_FALSE(Shown(f.ui->pnlLostResult));
    }
}

TEST(BattleEnd, ReviveGivesGoldAndHalfTheCastleAndRedrawsTheBar)
{
    BattleFixture f;
    f.Start();
    f.ui->gameData.maxLevel = 14;
    BattleFixture::Click(f.ui->btLevel1);
    f.ui->castleEnergy = -40;
    f.Run(0.125);
    ASSERT_EQ(f.ui->result, EResult::Lost);
    f.ui->Revive();
    EXPECT_EQ(f.ui->gold, 650);
    EXPECT_FLOAT_EQ(f.ui->castleEnergy, 250);
    EXPECT_FLOAT_EQ(f.ui->castleHealthBar->Value(), 250);
    EXPECT_EQ(f.ui->result, EResult::Deafult);
    EXPECT_FALSE(Shown(f.ui->pnlLostResult));
}
