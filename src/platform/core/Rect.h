#pragma once
// Axis-aligned rectangle: corner (x, y) with the smallest coordinates, and a size. Used for
// user-interface rectangles (canvas units, y up) and sprite regions (texture pixels).

#include "platform/core/Math.h"

namespace gw {

struct Rect {
    float x = 0, y = 0;
    float width = 0, height = 0;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, [min, max): rectangles that share an edge never both hold a point of it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace gw
