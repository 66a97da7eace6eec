#include "render/SkyGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {

namespace {

constexpr float Top = 1;

float SignedRoot(float s)
{
    return s < 0 ? -std::sqrt(-s) : std::sqrt(s);
}

} // namespace

std::array<float, SkyGridRows + 1> SkyRowLines(const SkyView& view, float bottom)
{
    std::array<float, SkyGridRows + 1> lines{};
    constexpr int N = SkyGridRows;
    const auto fraction = [](int i, int of) { return static_cast<float>(i) / static_cast<float>(of); };
    if (view.up.y < 0.05f) {
        // Rolled over, or looking nearly straight up or down: no level horizon crosses the picture
        // (SkyFloor gives up there too), so there is nothing to close in on.
        for (int i = 0; i <= N; ++i) lines[i] = bottom + (Top - bottom) * fraction(i, N);
    } else {
        // Evenly spaced in the signed square root of the height above the horizon: where the gradient
        // follows sqrt(elevation), it then changes by about as much from one row to the next.
        const float horizon = -view.forward.y / (view.up.y * view.tanHalfY);
        const float low = SignedRoot(bottom - horizon);
        const float high = SignedRoot(Top - horizon);
        const auto height = [&](float root) { return horizon + root * std::abs(root); };
        if (low < 0 && high > 0) {
            const int below = std::clamp(static_cast<int>(std::lround(N * -low / (high - low))), 1, N - 1);
            for (int i = 0; i <= below; ++i) lines[i] = height(low * fraction(below - i, below));
            for (int i = below; i <= N; ++i) lines[i] = height(high * fraction(i - below, N - below));
        } else {
            for (int i = 0; i <= N; ++i) lines[i] = height(low + (high - low) * fraction(i, N));
        }
    }
    // Exactly on the picture's edges, whatever the rounding: the grid must cover the scissor box.
    lines[0] = bottom;
    lines[N] = Top;
    return lines;
}

std::optional<ScreenBox> SunDiscBox(const SkyView& view, Vector3 toSun, float floor)
{
    const float sinOuter = std::sqrt(1 - SunDiscOuterCos * SunDiscOuterCos);
    if (toSun.y < -sinOuter) return std::nullopt;
    // A square on the plane that touches the unit sphere at the sun, holding the disc's circle; a
    // camera sees a plane's square as a four-sided figure, so its corners bound the disc on the screen.
    const float half = sinOuter / SunDiscOuterCos * 1.1f;   // a tenth to spare for rounding
    const Vector3 notAlong = std::abs(toSun.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    const Vector3 across = Vector3::Cross(toSun, notAlong).Normalized();
    const Vector3 along = Vector3::Cross(toSun, across);
    constexpr float Huge = std::numeric_limits<float>::max();
    ScreenBox box{Huge, Huge, -Huge, -Huge};
    for (float a : {-1.0f, 1.0f}) {
        for (float b : {-1.0f, 1.0f}) {
            const Vector3 corner = toSun + (across * a + along * b) * half;
            const float depth = Vector3::Dot(corner, view.forward);
            // Behind the camera, or so far to its side that no picture narrower than a half turn holds it.
            if (depth < 1e-3f) return std::nullopt;
            const float x = Vector3::Dot(corner, view.right) / (depth * view.tanHalfX);
            const float y = Vector3::Dot(corner, view.up) / (depth * view.tanHalfY);
            box = {std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x), std::max(box.top, y)};
        }
    }
    if (box.right < -1 || box.left > 1 || box.top < floor || box.bottom > Top) return std::nullopt;
    return box;
}

} // namespace gw
