#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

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

TEST(StartUp, APnlGameWithoutAnAudioSourceIsSkippedAndStartUpGoesOn)
{
    BattleFixture f;
    f.ui->pnlGame = f.scene.CreateObject("pnlGame without sound");
    LogCapture log;
    f.Start();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(f.ui->audioSourceGamePlay);
    EXPECT_FLOAT_EQ(f.ui->enemyGoldDial->Value(), 50);   // set after it
    f.ui->gameData.maxLevel = 14;
    f.ClickLevel(0);   // the music is skipped, the battle starts
    EXPECT_EQ(f.ui->level(), 0);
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

TEST(ProgressStore, ARecordOutsideItsBoundsCountsAsDamagedAndTrainingStaysOpen)
{
    struct Case {
        const char* name;
        GameData stored;
        const char* logged;
    };
    constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"nothing unlocked", {0, 0, false}, "maxLevel 0 is outside 1 to 14"},
        {"more levels than there are", {15, 14, true}, "maxLevel 15 is outside 1 to 14"},
        {"lowest values", {Lowest, Lowest, false}, "maxLevel -2147483648 is outside 1 to 14"},
        {"highest values", {Highest, Highest, false}, "maxLevel 2147483647 is outside 1 to 14"},
        {"completed below zero", {5, -1, false}, "okLevel -1 is outside 0 to maxLevel 5"},
        {"more completed than unlocked", {5, 6, false}, "okLevel 6 is outside 0 to maxLevel 5"},
        {"lowest completed", {5, Lowest, false}, "okLevel -2147483648 is outside 0 to maxLevel 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture f;
        ASSERT_TRUE(SaveProgress(f.ProgressFile(), c.stored));
        LogCapture log;
        f.Start();
        EXPECT_EQ(f.ui->gameData, GameData{});
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        EXPECT_TRUE(log.Contains(LogLevel::Error, f.ProgressFile()));
        EXPECT_FALSE(Shown(f.ui->listLockImage[0])) << "the training level stays open";
        f.ClickLevel(-1);
        EXPECT_EQ(f.ui->level(), -1);
        EXPECT_TRUE(Shown(f.ui->levels[0]));
    }
}

TEST(ProgressStore, TheFirstSaveKeepsAFileThatCouldNotBeReadAndOnlyTheNewest)
{
    BattleFixture f;
    const std::string kept = f.ProgressFile() + ".damaged";
    std::ofstream(kept, std::ios::binary) << "an older damaged file";
    std::ofstream(f.ProgressFile(), std::ios::binary) << "not a progress record";
    LogCapture log;
    f.Start();

    f.ui->Save(GameData{2, 1, false});
    EXPECT_TRUE(log.Contains(LogLevel::Warn, kept)) << "the log says where the old file went";
    EXPECT_EQ(LoadProgress(f.ProgressFile()).data, (GameData{2, 1, false}));
    std::ifstream keptFile(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), "not a progress record");

    // Only once: the next save replaces the good file and leaves the kept one alone.
    f.ui->Save(GameData{3, 2, false});
    EXPECT_EQ(LoadProgress(kept).status, ProgressLoadStatus::Failed);
    EXPECT_EQ(LoadProgress(f.ProgressFile()).data, (GameData{3, 2, false}));
}

TEST(ProgressStore, StartUpRemovesWhatKilledSavesLeft)
{
    BattleFixture f;
    ASSERT_TRUE(SaveProgress(f.ProgressFile(), GameData{2, 1, false}));
    const std::string left = f.ProgressFile() + ".tmp-Qw3rTy";
    std::ofstream(left, std::ios::binary) << "half a record";
    f.Start();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(f.ui->gameData, (GameData{2, 1, false}));
}

TEST(ProgressStore, AGoodFileIsNeverKeptAside)
{
    BattleFixture f;
    ASSERT_TRUE(SaveProgress(f.ProgressFile(), GameData{2, 1, false}));
    f.Start();
    f.ui->Save(GameData{3, 2, false});
    EXPECT_FALSE(std::filesystem::exists(f.ProgressFile() + ".damaged"));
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
