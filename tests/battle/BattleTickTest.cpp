#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

using namespace gw;
using namespace gw::testing;

namespace {

// A started battle scene with every level unlocked, so any level button starts its battle.
struct Battle : BattleFixture {
    Battle()
    {
        Start();
        ui->gameData.maxLevel = 14;
    }
    void StartLevel(int level) { ClickLevel(level); }
    std::size_t Orcs() const { return ui->listEnemyWarrior.size(); }
    // A seed whose first Range(0, 3) draw, the wave's choice of orc kind, is `index`.
    static std::uint64_t SeedDrawing(int index)
    {
        for (std::uint64_t seed = 1;; ++seed) {
            Random probe(seed);
            if (probe.Range(0, 3) == index) return seed;
        }
    }
};

} // namespace

TEST(BattleTick, WavesComeAtTheIntervalAndPayTheLevelsIncome)
{
    Battle b;
    b.StartLevel(5);   // 200 gold, 7000 enemy gold, 3 orcs every 2 s, income 290
    EXPECT_EQ(b.ui->gold, 200);
    b.Run(1.875);
    EXPECT_EQ(b.Orcs(), 0u);
    b.Run(0.125);
    EXPECT_EQ(b.Orcs(), 3u);
    EXPECT_EQ(b.ui->gold, 490);
    EXPECT_EQ(b.ui->txtGold->text, "490");
    b.Run(2);
    EXPECT_EQ(b.Orcs(), 6u);
    EXPECT_EQ(b.ui->gold, 780);
}

TEST(BattleTick, APauseDelaysTheNextWaveUntilTheIntervalAfterTheResume)
{
    Battle b;
    b.StartLevel(0);   // one orc every 4 s
    b.Run(4);
    ASSERT_EQ(b.Orcs(), 1u);
    b.Run(1);
    BattleFixture::Click(b.ui->btHome);
    EXPECT_TRUE(b.ui->IsPause());
    EXPECT_TRUE(Shown(b.ui->btContinue));
    b.Run(20);
    EXPECT_EQ(b.Orcs(), 1u);
    BattleFixture::Click(b.ui->btContinue);
    EXPECT_DOUBLE_EQ(b.ui->PauseTime(), 20);
    b.Run(3.875);
    EXPECT_EQ(b.Orcs(), 1u);
    b.Run(0.125);
    EXPECT_EQ(b.Orcs(), 2u);
    EXPECT_EQ(b.ui->PauseTime(), 0);
}

TEST(BattleTick, EnemyPaymentsAndTheDialsTruncatedShare)
{
    struct Case {
        const char* name;
        int level;
        int wave;
        int budget;
        int drawnIndex;
        int budgetAfter;
        std::size_t sent;
        float dial;   // -1: untouched (the dial keeps its start-up value 50)
    };
    const Case cases[] = {
        {"below 100 the rest of the wave sends nothing and empties the dial", 5, 3, 199, 0, 99, 1, 0},
        {"exactly 100 pays the cheapest kind", 0, 1, 100, 0, 0, 1, 0},
        {"110 pays index 0", 0, 1, 110, 0, 10, 1, 0},
        {"110 cannot pay index 1", 0, 1, 110, 1, 110, 0, -1},
        {"110 cannot pay index 2", 0, 1, 110, 2, 110, 0, -1},
        {"120 of 3000 paid leaves 96 percent", 2, 1, 3000, 1, 2880, 1, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.StartLevel(c.level);
        b.ui->listLevelData[static_cast<std::size_t>(c.level + 1)].EnemyCount = c.wave;
        b.ui->enemyGold = c.budget;
        b.scene.random.Seed(Battle::SeedDrawing(c.drawnIndex));
        b.Run(b.ui->listLevelData[static_cast<std::size_t>(c.level + 1)].CreateWarriorTime);
        EXPECT_EQ(b.ui->enemyGold, c.budgetAfter);
        EXPECT_EQ(b.Orcs(), c.sent);
        EXPECT_FLOAT_EQ(b.ui->enemyGoldDial->Value(), c.dial < 0 ? 50 : c.dial);
    }
}

TEST(BattleTick, OrcsAppearAtASpawnPointOfTheLevelsStage)
{
    Battle b;
    b.StartLevel(4);   // stage 2
    b.Run(3);
    ASSERT_FALSE(b.ui->listEnemyWarrior.empty());
    for (const Ref<EnemyWarrior>& orc : b.ui->listEnemyWarrior) {
        const Vector3 p = orc->transform().Position();
        bool atSpawn = false;
        for (const auto& spawn : b.ui->listCapsuleEnemy2) atSpawn |= Vector3::Distance(spawn->transform().Position(), p) < 1e-4f;
        EXPECT_TRUE(atSpawn);
        EXPECT_TRUE(orc->gameObject().ActiveSelf());
    }
}

TEST(BattleTick, VictoryWaitsForTheLastOrcThenAdvancesAndSaves)
{
    Battle b;
    b.StartLevel(-1);
    b.ui->gameData = GameData{1, 0, false};
    b.Run(4);
    ASSERT_EQ(b.Orcs(), 1u);
    b.ui->enemyGold = 99;
    b.Run(1);
    EXPECT_EQ(b.ui->result, EResult::Deafult);
    b.ui->listEnemyWarrior.clear();   // the orc has fallen
    b.Run(0.125);
    EXPECT_EQ(b.ui->result, EResult::Win);
    EXPECT_EQ(b.ui->lblResult->text, "YOU WIN");
    EXPECT_EQ(b.ui->lblResult->color, Color(0, 0, 1, 1));
    EXPECT_EQ(b.ui->gameData, (GameData{2, 1, false}));
    EXPECT_FALSE(Shown(b.ui->listLockImage[1]));
    EXPECT_TRUE(Shown(b.ui->listOKImage[0]));
    EXPECT_TRUE(std::filesystem::exists(b.ProgressFile()));

    // Three seconds later the level menu opens, without a way back into the battle.
    b.Run(2.875);
    EXPECT_FALSE(b.ui->IsPause());
    b.Run(0.125);
    EXPECT_TRUE(b.ui->IsPause());
    EXPECT_TRUE(Shown(b.ui->pnlLevel));
    EXPECT_FALSE(Shown(b.ui->btContinue));
}

TEST(BattleTick, HowAVictoryAdvancesTheRecord)
{
    struct Case {
        int level;
        GameData before;
        GameData after;
    };
    const Case cases[] = {
        {3, {5, 4, false}, {6, 5, false}},     // the highest unlocked level
        {1, {5, 4, false}, {5, 4, false}},     // below it: saved unchanged
        {12, {14, 13, false}, {14, 14, false}}, // the last level caps at fourteen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Battle b;
        b.StartLevel(c.level);
        b.ui->gameData = c.before;
        b.ui->enemyGold = 0;
        b.Run(0.125);
        EXPECT_EQ(b.ui->result, EResult::Win);
        EXPECT_EQ(b.ui->gameData, c.after);
        EXPECT_TRUE(std::filesystem::exists(b.ProgressFile()));
    }
}

TEST(BattleTick, DefeatWithTheReviveOfferShowsThePanelOnceAndStartsNoReturnTimer)
{
    Battle b;
    b.StartLevel(1);
    b.ui->castleEnergy = 0;
    b.Run(0.125);
    EXPECT_EQ(b.ui->result, EResult::Lost);
    EXPECT_TRUE(Shown(b.ui->pnlLostResult));
    EXPECT_FALSE(b.ui->waitTime);
    b.ui->pnlLostResult->SetActive(false);
    b.Run(5);
    EXPECT_FALSE(Shown(b.ui->pnlLostResult));
    EXPECT_FALSE(b.ui->IsPause());
}

TEST(BattleTick, DefeatWithoutTheOfferShowsYouLostAndReturns)
{
    Battle b;
    b.StartLevel(1);
    b.ui->isRevive = false;
    b.ui->castleEnergy = -3;
    b.Run(0.125);
    EXPECT_EQ(b.ui->lblResult->text, "YOU LOST");
    EXPECT_EQ(b.ui->lblResult->color, Color(1, 0, 0, 1));
    b.Run(3);
    EXPECT_TRUE(b.ui->IsPause());
}

// A training battle can end with a hint still up (the hand never followed); the result must not
// have a hand pointing at it, and the next training battle starts the hints again.
TEST(BattleTick, AFinalResultTakesTheTrainingHintsDown)
{
    struct Case {
        const char* name;
        bool win;
    };
    for (const Case& c : {Case{"won", true}, Case{"lost, no revive offered", false}}) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.StartLevel(-1);
        ASSERT_TRUE(Shown(b.ui->imgArrowSelectArcher));
        b.ui->imgArrowSelectArcher->gameObject().SetActive(false);
        b.ui->imgHandClickSword->gameObject().SetActive(true);
        if (c.win) {
            b.ui->enemyGold = 0;
        } else {
            b.ui->isRevive = false;
            b.ui->castleEnergy = 0;
        }
        b.Run(0.125);
        ASSERT_NE(b.ui->result, EResult::Deafult);
        for (const Component* hint : std::initializer_list<const Component*>{
                 b.ui->imgArrowSelectArcher.Get(), b.ui->imgHandClickArcher.Get(), b.ui->imgArrowSelectSword.Get(),
                 b.ui->imgHandClickSword.Get()}) {
            EXPECT_FALSE(hint->gameObject().ActiveSelf()) << hint->gameObject().name;
        }
        b.Run(3);
        ASSERT_TRUE(b.ui->IsPause());
        b.StartLevel(-1);
        EXPECT_TRUE(Shown(b.ui->imgArrowSelectArcher)) << "the tutorial is not done";
    }
}

TEST(BattleTick, TheEscapeKeyDependsOnWhatIsShown)
{
    {
        SCOPED_TRACE("on the level menu: the quit prompt, once");
        Battle b;
        b.PressEscape();
        EXPECT_TRUE(Shown(b.ui->pnlMessage));
        b.PressEscape();
        EXPECT_TRUE(Shown(b.ui->pnlMessage));
        BattleFixture::Click(b.ui->btNo);
        EXPECT_FALSE(Shown(b.ui->pnlMessage));
        BattleFixture::Click(b.ui->btYes);
        EXPECT_EQ(b.system.quitRequests, 1);
    }
    {
        SCOPED_TRACE("during a battle: pause and the level menu");
        Battle b;
        b.StartLevel(0);
        b.PressEscape();
        EXPECT_TRUE(b.ui->IsPause());
        EXPECT_TRUE(Shown(b.ui->pnlLevel));
        EXPECT_FALSE(Shown(b.ui->pnlMessage));
    }
    {
        SCOPED_TRACE("while a result is shown: nothing");
        Battle b;
        b.StartLevel(0);
        b.ui->enemyGold = 0;
        b.Run(0.125);
        ASSERT_EQ(b.ui->result, EResult::Win);
        b.PressEscape();
        EXPECT_FALSE(b.ui->IsPause());
        EXPECT_FALSE(Shown(b.ui->pnlMessage));
    }
}

TEST(BattleTick, EachLevelRevealsItsPowerWhenItsConditionsHold)
{
    struct Case {
        int level;
        int gold, enemyGold;
        Ref<Button> CanvasUI::*button;
        bool shown;
    };
    const Case cases[] = {
        {0, 699, 699, &CanvasUI::btElfArcher, true},
        {0, 700, 699, &CanvasUI::btElfArcher, false},
        {2, 399, 299, &CanvasUI::btArcher, true},
        {2, 399, 300, &CanvasUI::btArcher, false},
        {4, 99, 99, &CanvasUI::btFire, true},
        {4, 100, 99, &CanvasUI::btFire, false},
        {6, 99, 99, &CanvasUI::btHorn, true},
        {10, 299, 299, &CanvasUI::btArcher, true},
        {10, 300, 299, &CanvasUI::btArcher, false},
        {12, 5000, 499, &CanvasUI::btRocks, true},
        {12, 0, 500, &CanvasUI::btRocks, false},
        {1, 0, 0, &CanvasUI::btArcher, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " gold " << c.gold << " enemy " << c.enemyGold);
        Battle b;
        b.StartLevel(c.level);
        b.ui->listEnemyWarrior.emplace_back(b.ui->listFirstEnemyWarrior[0]);   // keeps the battle open
        b.ui->gold = c.gold;
        b.ui->enemyGold = c.enemyGold;
        b.Run(0.125);
        EXPECT_EQ(Shown((*b.ui).*c.button), c.shown);
    }
}

TEST(BattleTick, APowerButtonPressedOnceDoesNotComeBackInThatBattle)
{
    Battle b;
    b.StartLevel(2);
    b.ui->listEnemyWarrior.emplace_back(b.ui->listFirstEnemyWarrior[0]);
    b.ui->gold = 0;
    b.ui->enemyGold = 0;
    b.Run(0.125);
    ASSERT_TRUE(Shown(b.ui->btArcher));
    BattleFixture::Click(b.ui->btArcher);
    EXPECT_TRUE(b.ui->isArcherClick);
    EXPECT_FALSE(Shown(b.ui->btArcher));
    b.Run(1);
    EXPECT_FALSE(Shown(b.ui->btArcher));
}
