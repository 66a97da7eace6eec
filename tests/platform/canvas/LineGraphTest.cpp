/*
 * Checks the geometry of a line graph that is built from touching bars, each with a centre and a
 * size. The tests look at edges computed from those, not at the number or width of the bars, so
 * the sampling may change as long as the line stays connected, starts and ends at the right
 * heights and keeps to the plot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/canvas/LineGraph.h"

using namespace gw;

namespace {

// The lowest and highest y each bar covers.
float Bottom(const Bar& b) { return b.centre.y - b.size.y / 2; }
float Top(const Bar& b) { return b.centre.y + b.size.y / 2; }

} // namespace

TEST(LineGraph, TheLineRunsUnbrokenAcrossThePlotFromTheFirstValueToTheLast)
{
    struct Case {
        const char* name;
        std::vector<float> values;
        float startY, endY;   // where the line begins and ends, in the plot from y 100 to 200
    };
    const Case cases[] = {
        {"one value: a level line", {250}, 150, 150},
        {"a fall to nothing", {500, 500, 0}, 200, 100},
        {"values past the maximum are held at the edge", {900, -50}, 200, 100},
        {"a cliff between two samples", {500, 0, 500}, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values map from 0..500 onto y 100..200, so 250 lands at 100 + 250 / 500 * 100 = 150,
        // while 900 is held at 200 and -50 at 100.
        const std::vector<Bar> bars = LineGraphBars(c.values, 500, {10, 100}, {110, 200}, {.thicknessPixels = 2});
        ASSERT_FALSE(bars.empty());
        EXPECT_FLOAT_EQ(bars.front().centre.x - bars.front().size.x / 2, 10);
        EXPECT_FLOAT_EQ(bars.back().centre.x + bars.back().size.x / 2, 110);
        EXPECT_LE(Bottom(bars.front()), c.startY);
        EXPECT_GE(Top(bars.front()), c.startY);
        EXPECT_LE(Bottom(bars.back()), c.endY);
        EXPECT_GE(Top(bars.back()), c.endY);
        for (std::size_t i = 0; i + 1 < bars.size(); ++i) {
            // Side by side without a gap, and each reaches the height where the next begins.
            EXPECT_NEAR(bars[i].centre.x + bars[i].size.x / 2, bars[i + 1].centre.x - bars[i + 1].size.x / 2, 1e-3);
            // Two vertical spans meet when neither lies wholly above the other; this is what
            // closes the line on a cliff from 500 to 0.
            EXPECT_LE(Bottom(bars[i + 1]), Top(bars[i]));
            EXPECT_GE(Top(bars[i + 1]), Bottom(bars[i]));
        }
        for (const Bar& b : bars) {
            // Half of the 2 pixel thickness may stick out past the plot edges at 100 and 200.
            EXPECT_GE(Bottom(b), 99);
            EXPECT_LE(Top(b), 201);
        }
    }
}

TEST(LineGraph, NothingToDrawGivesNoBars)
{
    EXPECT_TRUE(LineGraphBars({}, 500, {0, 0}, {100, 100}).empty());
    const std::vector<float> values{1, 2};
    // A maximum of zero leaves no scale to measure the values against; the zero-width plot below
    // has no room for a bar.
    EXPECT_TRUE(LineGraphBars(values, 0, {0, 0}, {100, 100}).empty());
    EXPECT_TRUE(LineGraphBars(values, 500, {0, 0}, {0, 100}).empty());
}
