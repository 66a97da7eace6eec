// A crowd of both sides standing on each battlefield, drawn by the game itself, as the battle
// camera sees it from 30 to 150 m away: every unit stands on the flat mark of its side, a blue
// disc for ours and an orange diamond for theirs. The images stay in the build folder
// (render-images/side-marks) for people to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "GameShots.h"

namespace {

using gw::testing::Picture;

struct Marks {
    int ours = 0, theirs = 0;
    double oursX = 0, oursY = 0, theirsX = 0, theirsY = 0;   // where each side's pixels lie on average
};

// The marks' own colours, which glow a little: a bright sky blue, a bright orange. The units'
// tunics are deeper (a royal blue, a blood red) and the banners and the ground duller.
Marks CountMarks(const Picture& picture, int y0, int y1)
{
    Marks m;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = picture.At(x, y);
            if (p[2] > 200 && p[1] > p[0] + 40 && p[2] > p[1] + 60) {
                ++m.ours;
                m.oursX += x;
                m.oursY += y;
            } else if (p[0] > 200 && p[1] > p[2] + 40 && p[0] > p[1] + 80) {
                ++m.theirs;
                m.theirsX += x;
                m.theirsY += y;
            }
        }
    }
    if (m.ours > 0) {
        m.oursX /= m.ours;
        m.oursY /= m.ours;
    }
    if (m.theirs > 0) {
        m.theirsX /= m.theirs;
        m.theirsY /= m.theirs;
    }
    return m;
}

struct StageCase {
    int stage;
    int level;
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << "stage " << c.stage << ", level " << c.level; }

class SideMarkShot : public ::testing::TestWithParam<StageCase> {};

// The castle's troops hold the half of the field next to the gate and the orcs the far half, so
// the two colours gather in two places rather than mixing (a mark of the wrong side would mix them).
TEST_P(SideMarkShot, EveryUnitStandsOnTheMarkOfItsSide)
{
    const StageCase c = GetParam();
    const Picture plain = gw::testing::Shoot("side-marks", "stage" + std::to_string(c.stage) + "-empty",
                                             "--level " + std::to_string(c.level) + " --frames 20");
    const Picture crowd = gw::testing::Shoot("side-marks", "stage" + std::to_string(c.stage) + "-crowd",
                                             "--level " + std::to_string(c.level) + " --frames 20 --units 160");
    ASSERT_FALSE(plain.Empty());
    ASSERT_FALSE(crowd.Empty());
    // The field between the top bar and the unit buttons.
    const Marks before = CountMarks(plain, 150, 590), after = CountMarks(crowd, 150, 590);
    EXPECT_GT(after.ours - before.ours, 300) << "our units' discs are not on the field";
    EXPECT_GT(after.theirs - before.theirs, 150) << "the orcs' diamonds are not on the field";
    EXPECT_GT(std::hypot(after.oursX - after.theirsX, after.oursY - after.theirsY), 40)
        << "the marks do not stand under their own side: ours " << after.ours << " at " << after.oursX << ", "
        << after.oursY << ", theirs " << after.theirs << " at " << after.theirsX << ", " << after.theirsY;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, SideMarkShot,
                         ::testing::Values(StageCase{0, -1}, StageCase{1, 2}, StageCase{2, 4}, StageCase{3, 6},
                                           StageCase{4, 8}, StageCase{5, 10}, StageCase{6, 12}),
                         [](const ::testing::TestParamInfo<StageCase>& param) {
                             return "Stage" + std::to_string(param.param.stage);
                         });

} // namespace
