// The triangles of the health bars: a frame and a fill per bar, a point at both ends of a pointed one.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/BarGeometry.h"

namespace gw {
namespace {

TEST(BarGeometry, APointedBarReachesBeyondItsFrameAndTheFillStopsAtItsShare)
{
    struct Case {
        const char* name;
        BarEnd end;
        float fill;
        std::size_t points;
    };
    const Case cases[] = {
        {"square, half full", BarEnd::Square, 0.5f, 12},
        {"pointed, half full", BarEnd::Pointed, 0.5f, 18},
        {"square, empty: no fill", BarEnd::Square, 0, 6},
        {"pointed, overfull: clamped", BarEnd::Pointed, 2, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarBatch batch;
        batch.borderPixels = 1;
        batch.bars.push_back({{100, 50}, {40, 6}, c.fill, Color(0, 0, 1, 1), c.end});
        std::vector<ColouredPoint> points;
        AppendBarTriangles(batch, Color(1, 1, 1, 0.5f), points);
        ASSERT_EQ(points.size(), c.points);
        const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                       [](const ColouredPoint& a, const ColouredPoint& b) { return a.at.x < b.at.x; });
        const float reach = c.end == BarEnd::Pointed ? 21 + 8 * 0.9f : 21;
        EXPECT_FLOAT_EQ(left->at.x, 100 - reach);
        EXPECT_FLOAT_EQ(right->at.x, 100 + reach);
        if (c.fill <= 0) continue;
        // The fill is drawn last, tinted by the batch's draw colour.
        float fillRight = 0;
        for (std::size_t i = points.size() - 6; i < points.size(); ++i) {
            fillRight = std::max(fillRight, points[i].at.x);
            EXPECT_EQ(points[i].color.b, 1);
            EXPECT_EQ(points[i].color.a, 0.5f);
        }
        EXPECT_FLOAT_EQ(fillRight, 80 + 40 * std::min(c.fill, 1.0f));
    }
}

} // namespace
} // namespace gw
