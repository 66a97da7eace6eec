// One frame of every battlefield and of the level menu, drawn by the game itself from a data
// folder that has every level unlocked. The images stay in the build folder for people to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "GameShots.h"

namespace {

using gw::testing::Picture;

std::size_t DistinctColours(const Picture& picture, int x0, int y0, int x1, int y1)
{
    std::set<int> colours;
    for (int y = y0; y < y1; y += 3) {
        for (int x = x0; x < x1; x += 3) {
            const unsigned char* p = picture.At(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    return colours.size();
}

// Letters are the brightest pixels of their box; the background under them is not.
int BrightPixels(const Picture& picture, int x0, int y0, int x1, int y1)
{
    int bright = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = picture.At(x, y);
            bright += (p[0] > 200 && p[1] > 180) ? 1 : 0;
        }
    }
    return bright;
}

Picture Shoot(const std::string& name, const std::string& arguments)
{
    return gw::testing::Shoot("stages", name, arguments);
}

struct StageCase {
    int stage;
    int level;   // one level played on that stage; the power levels show their scenery
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << "stage " << c.stage << ", level " << c.level; }

class StageShot : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageShot, ShowsItsBattlefieldUnderTheBattleScreen)
{
    const StageCase c = GetParam();
    const Picture picture = Shoot("stage" + std::to_string(c.stage) + "-level" + std::to_string(c.level),
                                  "--level " + std::to_string(c.level) + " --frames 20");
    ASSERT_FALSE(picture.Empty());
    ASSERT_EQ(picture.width, 1280);
    // The field between the top bar and the unit buttons: ground, sky, castle and scenery.
    EXPECT_GT(DistinctColours(picture, 0, 150, 1280, 540), 300u) << "the battlefield looks blank";
    // The gold amount at the top left, bright on its dark box.
    EXPECT_GT(BrightPixels(picture, 80, 25, 240, 75), 40) << "the gold text is missing";
}

// The same first frame in a very wide and a nearly square window, where the battle camera must
// still frame the castle above the unit buttons.
TEST_P(StageShot, ShowsItsBattlefieldInVeryWideAndNearlySquareWindows)
{
    const StageCase c = GetParam();
    for (const auto& [width, height] : {std::pair{2400, 1080}, std::pair{1024, 768}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        const Picture picture = Shoot("stage" + std::to_string(c.stage) + "-level" + std::to_string(c.level) + "-" + size,
                                      "--level " + std::to_string(c.level) + " --frames 20 --window " + size);
        ASSERT_FALSE(picture.Empty());
        ASSERT_EQ(picture.width, width);
        EXPECT_GT(DistinctColours(picture, 0, height / 5, width, height * 3 / 4), 300u) << "the battlefield looks blank";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageShot,
                         ::testing::Values(StageCase{0, -1}, StageCase{1, 2}, StageCase{2, 4}, StageCase{3, 6},
                                           StageCase{4, 8}, StageCase{5, 10}, StageCase{6, 12}),
                         [](const ::testing::TestParamInfo<StageCase>& param) {
                             return "Stage" + std::to_string(param.param.stage);
                         });

TEST(StageShot, BenchmarkCrowdStandsOnTheField)
{
    const Picture empty = Shoot("crowd-empty", "--level 2 --frames 20");
    const Picture crowd = Shoot("crowd", "--level 2 --units 60 --arrows 20 --frames 20");
    ASSERT_FALSE(empty.Empty());
    ASSERT_FALSE(crowd.Empty());
    // Same seed, same level: only the figures differ, on the field in front of the gate.
    int changed = 0;
    for (int y = 150; y < 540; y += 2) {
        for (int x = 0; x < 1280; x += 2) {
            const unsigned char *a = empty.At(x, y), *b = crowd.At(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 500) << "the crowd is not in the picture";
}

TEST(StageShot, LevelMenuShowsTheLevelsOverTheCastle)
{
    const Picture picture = Shoot("level-menu", "--frames 20");
    ASSERT_FALSE(picture.Empty());
    EXPECT_GT(DistinctColours(picture, 0, 150, 1280, 540), 200u) << "the castle behind the menu is missing";
    // The title across the top centre.
    EXPECT_GT(BrightPixels(picture, 400, 40, 880, 120), 400) << "the title is missing";
    // The battle screen's gold box stays out of sight behind the menu.
    EXPECT_LT(BrightPixels(picture, 80, 25, 240, 75), 10) << "the battle screen shows through the menu";
}

} // namespace
