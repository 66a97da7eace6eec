// The scripted players' quick reach test against the plain comparison of hypot's float with the
// reach, on points right at the reach (where only hypot's last bit decides), far inside and outside,
// and on the odd values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "sim/GroundReach.h"

namespace gw::sim {
namespace {

bool Plain(Vector3 a, Vector3 b, float meters, bool inclusive)
{
    const float d = HorizontalDistance(a, b);
    return inclusive ? d <= meters : d < meters;
}

TEST(GroundReach, AgreesWithHypotOnTheEdgeAndOffIt)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), spread(-1, 1), far(-200, 200);
    const float reaches[] = {1.5f, 3.5f, 6, 20, 0.001f, 1e6f};
    int onEdge = 0, inside = 0;
    for (const float reach : reaches) {
        for (int i = 0; i < 200000; ++i) {
            const Vector3 from{far(random), far(random), far(random)};
            const float a = angle(random);
            // Within a few ulps of the reach, or anywhere around it.
            const float r = i % 2 == 0 ? std::nextafter(reach, 0.0f) + spread(random) * reach * 4e-7f
                                       : reach * (1 + spread(random));
            const Vector3 to = from + Vector3{r * std::cos(a), spread(random), r * std::sin(a)};
            for (const bool inclusive : {true, false}) {
                const bool plain = Plain(to, from, reach, inclusive);
                ASSERT_EQ(WithinHorizontally(to, from, reach, inclusive), plain)
                    << "reach " << reach << " from " << from.x << ", " << from.z << " to " << to.x << ", " << to.z;
                inside += plain ? 1 : 0;
            }
            onEdge += HorizontalDistance(to, from) == reach ? 1 : 0;
        }
    }
    EXPECT_GT(onEdge, 0);
    EXPECT_GT(inside, 0);
}

TEST(GroundReach, OddValuesGoToHypot)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 a, b;
        float meters;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{0, 0, 0}, {0, 5, 0}, 0},
        {{1, 0, 0}, {0, 0, 0}, -1},
        {{nan, 0, 0}, {0, 0, 0}, 5},
        {{inf, 0, 0}, {0, 0, 0}, 5},
        {{inf, 0, 0}, {0, 0, 0}, inf},
        {{3, 0, 4}, {0, 0, 0}, 5},
        {{3e38f, 0, 3e38f}, {-3e38f, 0, 0}, 3e38f},
        {{1, 0, 1}, {0, 0, 0}, nan},
    };
    for (const Case& c : cases) {
        for (const bool inclusive : {true, false}) {
            EXPECT_EQ(WithinHorizontally(c.a, c.b, c.meters, inclusive), Plain(c.a, c.b, c.meters, inclusive))
                << c.a.x << " " << c.meters << " " << inclusive;
        }
    }
}

} // namespace
} // namespace gw::sim
