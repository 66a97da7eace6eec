#pragma once
// A line through evenly spaced values, drawn as the bars of a BarBatch: one thin upright bar per
// step of `stepPixels` along x, reaching from the line's height at the step's start to its height
// at the step's end, so the line stays unbroken however steep it is.

#include <span>
#include <vector>

#include "platform/canvas/BarBatch.h"

namespace gw {

struct LineGraphStyle {
    Color color = Color::White();
    float thicknessPixels = 2;
    float stepPixels = 2;
};

// `low` and `high` are the screen corners of the plot (bottom-left, top-right). Values are
// clamped to 0 to `maxValue`; a graph of no values, of a non-positive maximum or of a plot without
// area is empty. One value draws a level line across the plot.
std::vector<Bar> LineGraphBars(std::span<const float> values, float maxValue, Vector2 low, Vector2 high,
                               const LineGraphStyle& style = {});

} // namespace gw
