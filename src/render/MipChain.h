#pragma once
// The smaller levels of a sprite's picture, made on the processor. The driver's own mipmap
// generation draws every level through a filter program, which a software rasteriser compiles
// anew for each picture: at start-up that compiling took longer than all the rest of the first
// frame. The levels here are what that draw gives: each texel the bilinear sample, clamped to the
// edge, at its centre in the level above (an even side halves into the plain mean of pairs).

#include <cstdint>
#include <vector>

namespace gw {

struct RgbaLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // width * height texels, rows from the first, 4 bytes each
};

// The next level of a `width` x `height` RGBA picture: each side halved and rounded down, at
// least 1. Both sides must be at least 1.
RgbaLevel HalveRgba(const std::uint8_t* rgba, int width, int height);

// Every level after the picture itself, down to 1 x 1; empty for a 1 x 1 picture.
std::vector<RgbaLevel> SmallerLevels(const std::uint8_t* rgba, int width, int height);

} // namespace gw
