// The sprites' smaller levels, as the driver's mipmap draw would make them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/MipChain.h"

namespace gw {
namespace {

// One channel's value in every channel, so a case reads as a grey picture.
std::vector<std::uint8_t> Grey(const std::vector<int>& values)
{
    std::vector<std::uint8_t> rgba;
    // Each value must lie in 0 to 255, as the cast would wrap anything larger; four equal bytes
    // make one texel.
    for (int v : values) rgba.insert(rgba.end(), 4, static_cast<std::uint8_t>(v));
    return rgba;
}

TEST(MipChain, EachTexelIsTheClampedBilinearSampleAtItsCentre)
{
    struct Case {
        const char* name;
        int width, height;
        // One value per texel, row by row, so the count must be width times height: HalveRgba gets
        // a bare pointer and cannot check it.
        std::vector<int> texels;
        int halvedWidth, halvedHeight;
        std::vector<int> halved;
    };
    // For 5 x 1 the two new centres fall at 0.5 * 2.5 - 0.5 = 0.75 and 1.5 * 2.5 - 0.5 = 3.25 in
    // source texels, giving 37.5 and 162.5, which round up to 38 and 163.
    const Case cases[] = {
        {"2 x 2: the mean of all four", 2, 2, {0, 100, 200, 60}, 1, 1, {90}},
        {"4 x 1: the means of the pairs", 4, 1, {10, 20, 200, 255}, 2, 1, {15, 228}},
        {"a half rounds up", 2, 1, {0, 1}, 1, 1, {1}},
        {"3 x 1: the middle texel, not a mean", 3, 1, {0, 90, 255}, 1, 1, {90}},
        {"5 x 1: samples between texels", 5, 1, {0, 50, 100, 150, 200}, 2, 1, {38, 163}},
        {"1 x 4: the side of one stays one", 1, 4, {0, 40, 80, 120}, 1, 2, {20, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> picture = Grey(c.texels);
        const RgbaLevel level = HalveRgba(picture.data(), c.width, c.height);
        EXPECT_EQ(level.width, c.halvedWidth);
        EXPECT_EQ(level.height, c.halvedHeight);
        EXPECT_EQ(level.rgba, Grey(c.halved));
    }
}

TEST(MipChain, ChannelsStayApart)
{
    const std::vector<std::uint8_t> picture = {255, 0, 0, 255, 0, 255, 0, 0};   // red opaque, green clear
    const RgbaLevel level = HalveRgba(picture.data(), 2, 1);
    // Alpha does not weight the colours: the clear green texel counts as much as the opaque red
    // one, each giving 127.5, rounded to 128.
    EXPECT_EQ(level.rgba, (std::vector<std::uint8_t>{128, 128, 0, 128}));
}

TEST(MipChain, LevelsGoDownToOneTexel)
{
    const std::vector<std::uint8_t> picture(static_cast<std::size_t>(96 * 24 * 4), 7);
    const std::vector<RgbaLevel> levels = SmallerLevels(picture.data(), 96, 24);
    std::vector<std::pair<int, int>> sizes;
    for (const RgbaLevel& level : levels) {
        sizes.emplace_back(level.width, level.height);
        // A flat picture must stay at exactly 7, so rounding may not drift from level to level.
        EXPECT_EQ(level.rgba, std::vector<std::uint8_t>(static_cast<std::size_t>(level.width * level.height * 4), 7));
    }
    // The full-size picture is not in the list; odd sides round down (3 to 1) and a side of one
    // stays while the other shrinks.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{48, 12}, {24, 6}, {12, 3}, {6, 1}, {3, 1}, {1, 1}}));
    const std::uint8_t one[4] = {1, 2, 3, 4};
    EXPECT_TRUE(SmallerLevels(one, 1, 1).empty());
}

} // namespace
} // namespace gw
