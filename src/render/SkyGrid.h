#pragma once
// Where the sky's vertices lie on the screen. The sky is coloured per vertex and its pixels only
// take the blend of their corners (ShaderSources.cpp), so its look rests on this layout: a grid over
// the part of the picture that can see sky, its rows closest together at the horizon, where the
// gradient changes fastest, and a small box around the sun, the only pixels that pay for its disc.
// Plain CPU work, tested without a context. Screen positions are GL's normalised device
// coordinates: -1 to 1 across the picture, y up.

#include <array>
#include <optional>

#include "platform/core/Math.h"

namespace gw {

// The camera's axes (unit) and the half-extents of its view at distance 1.
struct SkyView {
    Vector3 forward = Vector3::Forward();
    Vector3 right = Vector3::Right();
    Vector3 up = Vector3::Up();
    float tanHalfX = 1;
    float tanHalfY = 1;
};

// 16 x 12 keeps the sky within 2 or 3 levels (of 255) of working out every pixel: fewer columns let
// the cells show in the sun's glow, fewer rows show bands over the horizon. On a software rasteriser
// each row costs a line of partly covered blocks across the picture, shaded twice; a column little.
constexpr int SkyGridColumns = 16;   // evenly spaced
constexpr int SkyGridRows = 12;

// Screen heights of the grid's row lines, bottom to top: the first at `bottom`, the last at the top
// of the picture. Unless the camera is rolled over or looks nearly straight up or down, the
// horizon's height at the middle of the picture is one of them and the rest close in on it, as the
// gradient's square root does; otherwise they are evenly spaced.
std::array<float, SkyGridRows + 1> SkyRowLines(const SkyView& view, float bottom);

// The sun's disc, as cosines of the angle from the sun: all disc inside the inner one, none beyond
// the outer one (about 2.3 degrees).
constexpr float SunDiscInnerCos = 0.9996f;
constexpr float SunDiscOuterCos = 0.9992f;

struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// A screen box that holds all of the sun's disc the picture can show above `floor`, or nothing when
// none of it can show: the sun behind the camera or out of the picture, or the disc wholly below
// the horizon (the ground's side of the sky). `toSun`: unit, from the camera towards the sun.
std::optional<ScreenBox> SunDiscBox(const SkyView& view, Vector3 toSun, float floor);

} // namespace gw
