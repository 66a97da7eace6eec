// The level menu's records drawn by the game itself: the settings panel from the gear, and after a
// lost battle the report card with the castle's energy as a line, beside the stars of earlier wins.
// The images stay in the build folder (render-images/menu-records) for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameShots.h"
#include "platform/persistence/ProgressFile.h"

namespace {

using gw::testing::Picture;
using gw::testing::ShootWith;
using gw::testing::UnlockedDataFolder;

// Pixels in a box (window pixels, top-left origin) that pass `test`.
template <class Test>
int Count(const Picture& picture, int x0, int y0, int x1, int y1, Test test)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += test(picture.At(x, y)) ? 1 : 0;
    }
    return n;
}

bool Parchment(const unsigned char* p) { return p[0] > 200 && p[1] > 180 && p[2] > 140 && p[0] > p[2] + 20; }
bool StarGold(const unsigned char* p) { return p[0] > 200 && p[1] > 150 && p[2] < 110; }
bool GraphGreen(const unsigned char* p) { return p[1] > 200 && p[1] > p[0] + 25 && p[1] > p[2] + 50; }

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MenuRecordsShot, TheGearOpensTheSettingsAndASwitchPressedThereIsKeptBesideTheProgress)
{
    const std::filesystem::path untouched = UnlockedDataFolder("menu");
    const std::filesystem::path data = UnlockedDataFolder("settings-panel");
    const Picture menu = ShootWith(untouched, "menu-records", "menu", "--frames 30");
    // The gear at the top left, then "Health bars" turned off.
    const Picture panel = ShootWith(data, "menu-records", "settings-panel", "--frames 40 --click 10:46,46 --click 20:790,398");
    ASSERT_FALSE(menu.Empty());
    ASSERT_FALSE(panel.Empty());
    // The panel's parchment over the middle of the menu, where the level buttons were.
    EXPECT_LT(Count(menu, 560, 200, 720, 540, Parchment), 500);
    EXPECT_GT(Count(panel, 560, 200, 720, 540, Parchment), 10000);

    const std::string settings = Read(data / "settings.json");
    EXPECT_NE(settings.find("\"healthBars\": false"), std::string::npos) << settings;
    // The progress file is as the test wrote it: the settings never go into it.
    EXPECT_EQ(Read(data / gw::ProgressFileName), Read(untouched / gw::ProgressFileName));
}

// Level 4 (number 3) left to the orcs at x3, the revive turned down with GIVE UP: back on the menu
// the card reports the defeat, and the stars of three earlier wins stand over their buttons.
TEST(MenuRecordsShot, AfterABattleTheCardShowsItsEnergyLineAndTheLevelsTheirStars)
{
    const std::filesystem::path data = UnlockedDataFolder("report-card");
    std::ofstream(data / "stars.json") << R"({"levels": {"-1": 3, "0": 2, "1": 1}})";
    const Picture card =
        ShootWith(data, "menu-records", "report-card", "--level 3 --game-speed 3 --frames 3720 --click 1220:780,450");
    ASSERT_FALSE(card.Empty());
    // The card's energy line in its plot at the right.
    EXPECT_GT(Count(card, 860, 470, 1015, 590, GraphGreen), 60);
    EXPECT_EQ(Count(card, 300, 470, 520, 530, GraphGreen), 0);
    // Stars over the training level and levels 1 and 2, by their number; none over level 3.
    struct Case {
        int leftX;   // of the button's top row
        int stars;
    };
    const Case cases[] = {{225, 3}, {345, 2}, {465, 1}, {585, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftX);
        // A star is some 115 gold pixels along the row over the button's top edge.
        const int gold = Count(card, c.leftX, 197, c.leftX + 80, 222, StarGold);
        EXPECT_GE(gold, c.stars * 90);
        EXPECT_LE(gold, c.stars * 140 + 20);
    }
}

} // namespace
