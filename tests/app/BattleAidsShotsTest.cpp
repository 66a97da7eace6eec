// The battle screen's aids drawn by the game itself: the game-speed button, the health bars over a
// crowd, the placement preview with its reason, the wave card. The images stay in the build folder
// (render-images/battle-aids) for people to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameShots.h"

namespace {

using gw::testing::ChangedPixels;
using gw::testing::Picture;
using gw::testing::Shoot;

// Pixels of a box that differ clearly between two pictures of the same size.
// Pixels of a box whose colour leans to one channel: 0 red, 1 green.
int LeaningPixels(const Picture& a, int channel, int x0, int y0, int x1, int y1)
{
    int leaning = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = a.At(x, y);
            const int other = channel == 0 ? std::max(p[1], p[2]) : std::max(p[0], p[2]);
            leaning += p[channel] > other + 60 ? 1 : 0;
        }
    }
    return leaning;
}

TEST(BattleAidsShot, TheSpeedButtonShowsTheSpeedTheBattleRunsAt)
{
    const Picture x1 = Shoot("battle-aids", "speed-x1", "--level 2 --frames 30");
    const Picture x3 = Shoot("battle-aids", "speed-x3", "--level 2 --frames 30 --game-speed 3");
    ASSERT_FALSE(x1.Empty());
    ASSERT_FALSE(x3.Empty());
    // The button left of the enemy dial, top right: "x1" against "x3".
    EXPECT_GT(ChangedPixels(x1, x3, 944, 28, 1028, 108), 30) << "the label does not follow the speed";
}

} // namespace

// Level 2's field from its camera (window pixels): the meadow before the gate around (640, 360),
// the second tower's archer spot at (420, 396), the unit buttons along the bottom.
TEST(BattleAidsShot, ThePreviewIsGreenWhereATapPlacesAndRedWithItsReasonWhereNot)
{
    const Picture green = Shoot("battle-aids", "preview-green", "--level 2 --frames 240 --hover 200:640,360");
    const Picture red = Shoot("battle-aids", "preview-red", "--level 2 --frames 240 --hover 200:420,396");
    ASSERT_FALSE(green.Empty());
    ASSERT_FALSE(red.Empty());
    // The line beside the figure, in the figure's colour: "Heavy warrior, 100 gold" to the right of
    // the meadow point, "Archers stand on the towers and the gate" to the right of the tower.
    EXPECT_GT(LeaningPixels(green, 1, 680, 345, 1000, 375), 150) << "no green line beside the figure";
    EXPECT_GT(LeaningPixels(red, 0, 460, 380, 1000, 410), 150) << "no red line beside the figure";
    EXPECT_LT(LeaningPixels(green, 0, 460, 345, 1000, 410), 20);
}

TEST(BattleAidsShot, TheWaveCardTellsTheWaveTheOrcsAliveAndTheEnemyGold)
{
    const Picture before = Shoot("battle-aids", "wave-card-before", "--level 2 --frames 60");
    const Picture after = Shoot("battle-aids", "wave-card", "--level 2 --frames 700 --game-speed 3");
    ASSERT_FALSE(before.Empty());
    ASSERT_FALSE(after.Empty());
    // Under the enemy dial: "No wave yet" against a wave, its orcs and less gold.
    EXPECT_GT(ChangedPixels(before, after, 800, 156, 1256, 226), 200) << "the card does not follow the waves";
}

// Archers on two towers and heavy warriors before the gate meet the first waves: hurt units of
// both sides carry their bars.
TEST(BattleAidsShot, HurtUnitsOfARealBattleCarryHealthBars)
{
    const Picture fight = Shoot("battle-aids", "health-bars",
                                "--level 2 --frames 2200 --game-speed 3 --click 5:565,625 --click 10:420,396 "
                                "--click 20:860,396 --click 300:415,625 --click 310:620,365 --click 320:660,365 "
                                "--hover 330:415,625");
    ASSERT_FALSE(fight.Empty());
    // The friends' bars are blue, the foes' orange; the field between the walls and the horizon,
    // left of the speed button.
    const int blue = [&] {
        int n = 0;
        for (int y = 70; y < 480; ++y) {
            for (int x = 200; x < 930; ++x) {
                const unsigned char* p = fight.At(x, y);
                n += p[2] > 230 && p[2] > p[0] + 80 && p[1] > 150 ? 1 : 0;
            }
        }
        return n;
    }();
    EXPECT_GT(blue, 10) << "no friend's health bar on the field";
    EXPECT_GT(LeaningPixels(fight, 0, 200, 70, 930, 480), 10) << "no foe's health bar on the field";
}
