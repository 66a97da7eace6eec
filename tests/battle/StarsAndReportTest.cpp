// What a battle leaves for the level menu: its report card's figures and the stars of a win, kept
// in their own file beside the progress file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/BattleReportCard.h"
#include "battle/LevelStars.h"
#include "platform/core/Log.h"

using namespace gw;
using namespace gw::testing;

namespace {

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A started scene with every level unlocked.
struct Battle : BattleFixture {
    std::filesystem::path folder = std::filesystem::path(ProgressFile()).parent_path();
    void Begin()
    {
        Start();
        ui->gameData.maxLevel = 14;
    }
    // Plays the level for 1.5 s, then sets up the win by hand: no orcs left, no enemy gold, and
    // the castle energy the test wants. The last 0.125 s lets the controller see this and end the
    // battle.
    void Win(int level, float energyLeft)
    {
        ClickLevel(level);
        Run(1.5);
        ui->listEnemyWarrior.clear();   // whatever came has fallen
        ui->castleEnergy = energyLeft;
        ui->enemyGold = 0;
        Run(0.125);
    }
    int StarsShown(int level) const
    {
        const GameObject* row = LevelButton(level)->gameObject().FindChild("stars");
        int shown = 0;
        // A missing or hidden row counts as zero stars. `row` is tested first on each pass because
        // ChildCount is called through it.
        for (std::size_t k = 0; row && Shown(row) && k < row->ChildCount(); ++k) shown += Shown(row->Child(k)) ? 1 : 0;
        return shown;
    }
};

} // namespace

TEST(Stars, AWinEarnsThemByTheCastlesEnergyAtTheEnd)
{
    struct Case {
        float end, max;
        int stars;
    };
    // Three stars need the full energy, two need more than half, and a win below that still earns
    // one: of 500, 499 gives two, 250.5 still two, exactly 250 one, and 0 one.
    const Case cases[] = {{500, 500, 3}, {499, 500, 2}, {250.5f, 500, 2}, {250, 500, 1}, {1, 500, 1}, {0, 500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(StarsForEnergy(c.end, c.max), c.stars);
    }
}

TEST(Stars, DamagedFilesCountAsNoStarsOrLoseOnlyTheirBadEntries)
{
    struct Case {
        const char* name;
        std::string text;
        int bestOfLevel0;
        int bestOfLevel5;
        const char* logged;   // nullptr: nothing logged
    };
    // A bad entry is dropped by itself: 4 stars for level 5 leave level 0 its 2. The value must be
    // written as an integer, so 2.0 is refused like the string "3".
    const Case cases[] = {
        {"sound", R"({"levels": {"0": 2, "5": 3}})", 2, 3, nullptr},
        {"a bad entry among good ones", R"({"levels": {"0": 2, "5": 4}})", 2, 0, "\"5\""},
        {"levels that do not exist", R"({"levels": {"13": 3, "-2": 1, "x": 2, "0": 1}})", 1, 0, "\"13\""},
        {"stars of the wrong type", R"({"levels": {"0": "3", "5": 2.0}})", 0, 0, "dropped"},
        {"no levels object", R"({"levels": [3, 3]})", 0, 0, "no \"levels\""},
        {"not JSON", "{\"levels\": {", 0, 0, "not valid JSON"},
        {"nested too deep", R"({"levels": )" + std::string(30, '[') + std::string(30, ']') + "}", 0, 0, "nested"},
        {"too large", "{\"levels\": {}, \"pad\": \"" + std::string(70000, ' ') + "\"}", 0, 0, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        // Written between the two steps of the fixture: its construction clears the data folder,
        // and Begin reads the file. The capture has to exist before Begin to catch the warning.
        Write(b.folder / StarsFileName, c.text);
        LogCapture log;
        b.Begin();
        EXPECT_EQ(b.ui->levelStars.Best(0), c.bestOfLevel0);
        EXPECT_EQ(b.ui->levelStars.Best(5), c.bestOfLevel5);
        EXPECT_EQ(b.StarsShown(0), c.bestOfLevel0);
        // One warning for the whole file, even where "13", "-2" and "x" are all refused.
        EXPECT_EQ(log.Count(LogLevel::Warn), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(LogLevel::Warn, c.logged));
        }
        // Stars never hold a level back.
        b.ClickLevel(5);
        EXPECT_EQ(b.ui->level(), 5);
    }
}

TEST(Stars, TheBestWinIsKeptBesideTheProgressFileAndShownOnItsButton)
{
    Battle b;
    b.Begin();
    b.Win(2, 200);   // of 500: one star
    ASSERT_EQ(b.ui->result, EResult::Win);
    // Taken after the first win, which may itself move the progress on; the second win of the same
    // level must leave the file as it is here.
    const std::string progress = Read(b.ProgressFile());
    EXPECT_EQ(b.StarsShown(2), 1);

    b.Run(3.25);     // back on the level menu
    b.Win(2, b.ui->maxEastleEnergy);
    EXPECT_EQ(b.ui->lastReport->stars, 3);
    EXPECT_EQ(b.StarsShown(2), 3);
    EXPECT_EQ(Read(b.ProgressFile()), progress) << "stars went into the progress file";

    b.Run(3.25);
    b.Win(2, 1);     // a worse win keeps the best
    // The report tells of the battle just fought, the button of the best one.
    EXPECT_EQ(b.ui->lastReport->stars, 1);
    EXPECT_EQ(b.StarsShown(2), 3);

    // A new start reads them back (its fixture clears the data folder first).
    const std::string kept = Read(b.folder / StarsFileName);
    Battle again;
    Write(again.folder / StarsFileName, kept);
    again.Begin();
    EXPECT_EQ(again.ui->levelStars.Best(2), 3);
    EXPECT_EQ(again.StarsShown(2), 3);
}

TEST(ReportCard, ShowsTheBattleJustFoughtUntilTheNextOneStarts)
{
    Battle b;
    GameObject& holder = b.scene.CreateObject("report");
    BattleReportCard* card = &holder.AddComponent<BattleReportCard>();
    card->canvasUI = Ref<CanvasUI>(b.ui);
    card->card = Ref<GameObject>(&b.scene.CreateObject("card"));
    b.Begin();

    b.Win(0, 400);
    b.Run(3.25);   // the result's three seconds, then the level menu
    ASSERT_TRUE(Shown(b.ui->pnlLevel));
    ASSERT_TRUE(b.ui->lastReport);
    EXPECT_TRUE(Shown(card->card));
    // A reference into the controller's report, good only until the next battle starts: ClickLevel
    // below empties lastReport.
    const BattleReport& r = *b.ui->lastReport;
    EXPECT_EQ(r.result, "Win");
    EXPECT_EQ(r.stars, 2);
    EXPECT_EQ(r.castleEnergyMax, b.ui->maxEastleEnergy);
    // Sampled once a second from the start: the win came after 1.625 s.
    ASSERT_EQ(r.castleEnergy.size(), 2u);
    // The samples fell at 0 s and 1 s. Win sets the energy to 400 only after 1.5 s, so the first
    // one still holds the full value.
    EXPECT_EQ(r.castleEnergy.front(), b.ui->maxEastleEnergy);
    // Levels count from 0 in the code and from 1 on the card.
    EXPECT_EQ(BattleReportCard::TitleLine(r), "LEVEL 1  WON");

    b.ClickLevel(3);
    b.Run(0.125);
    EXPECT_FALSE(b.ui->lastReport);
    EXPECT_FALSE(Shown(card->card));
}
