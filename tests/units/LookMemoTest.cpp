#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "units/LookMemo.h"

using namespace gw;

// Directions asked in a row, repeated and changed by as little as a sign or the last bit: every
// answer is the one Quaternion::LookRotation gives for that direction.
TEST(LookMemo, AnswersWhatLookRotationGivesForEveryDirection)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float next = std::nextafter(1.0f, 2.0f);
    const std::vector<Vector3> directions{
        {1, 0, 0},    {1, 0, 0},  {next, 0, 0}, {1, 0, 0},  {1, -0.0f, 0}, {1, 0, 0},     {0, 1, 0},
        {0, 1, 0},    {0, -1, 0}, {tiny, 0, 1}, {0, 0, 1},  {0, 0, 1},     {3, -2, 5},    {3, -2, 5},
        {-3, -2, 5},  {1e30f, 0, 1e-30f},       {1e30f, 0, 1e-30f},        {0.1f, 0.2f, 0.3f}};
    LookMemo memo;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        const Quaternion got = memo.Towards(directions[i]);
        const Quaternion want = Quaternion::LookRotation(directions[i], Vector3::Up());
        EXPECT_EQ(std::memcmp(&got, &want, sizeof(Quaternion)), 0) << "direction " << i;
    }
}
