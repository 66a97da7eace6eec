// The battle screen's aids drawn by the game itself: the game-speed button, the health bars over a
// crowd, the placement preview with its reason, the wave card. The images stay in the build folder
// (render-images/battle-aids) for people to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameShots.h"

namespace {

using gw::testing::Picture;
using gw::testing::Shoot;

// Pixels of a box that differ clearly between two pictures of the same size.
int ChangedPixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char *p = a.At(x, y), *q = b.At(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90 ? 1 : 0;
        }
    }
    return changed;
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
