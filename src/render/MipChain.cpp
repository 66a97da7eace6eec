#include "render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace gw {

namespace {

// Where the centre of each smaller texel falls among the larger one's texels: the texel to its
// left (clamped) and the weight of the one after it.
struct Tap {
    int first = 0, second = 0;
    float weight = 0;
};

std::vector<Tap> Taps(int from, int to)
{
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        const float at = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const float floor = std::floor(at);
        const int left = static_cast<int>(floor);
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = std::clamp(left, 0, from - 1);
        tap.second = std::clamp(left + 1, 0, from - 1);
        tap.weight = at - floor;
    }
    return taps;
}

} // namespace

RgbaLevel HalveRgba(const std::uint8_t* rgba, int width, int height)
{
    RgbaLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
    const std::vector<Tap> columns = Taps(width, level.width);
    const std::vector<Tap> rows = Taps(height, level.height);
    const auto at = [&](int x, int y, int channel) {
        return static_cast<float>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                                       static_cast<std::size_t>(channel)]);
    };
    std::uint8_t* out = level.rgba.data();
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            for (int channel = 0; channel < 4; ++channel) {
                const float top = at(column.first, row.first, channel) * (1 - column.weight) +
                                  at(column.second, row.first, channel) * column.weight;
                const float bottom = at(column.first, row.second, channel) * (1 - column.weight) +
                                     at(column.second, row.second, channel) * column.weight;
                const float value = top * (1 - row.weight) + bottom * row.weight;
                *out++ = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
        }
    }
    return level;
}

std::vector<RgbaLevel> SmallerLevels(const std::uint8_t* rgba, int width, int height)
{
    std::vector<RgbaLevel> levels;
    while (width > 1 || height > 1) {
        RgbaLevel next = HalveRgba(levels.empty() ? rgba : levels.back().rgba.data(), width, height);
        width = next.width;
        height = next.height;
        levels.push_back(std::move(next));
    }
    return levels;
}

} // namespace gw
