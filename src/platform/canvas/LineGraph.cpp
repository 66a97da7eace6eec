/*
 * Samples the line through the values at even steps and emits one bar per step, each starting at
 * the height where the previous one ended.
 */
#include "platform/canvas/LineGraph.h"

#include <algorithm>
#include <cmath>

namespace gw {

std::vector<Bar> LineGraphBars(std::span<const float> values, float maxValue, Vector2 low, Vector2 high,
                               const LineGraphStyle& style)
{
    std::vector<Bar> bars;
    const float width = high.x - low.x;
    const float height = high.y - low.y;
    // Written as !(x > 0) so that NaN is turned away too.
    if (values.empty() || !(maxValue > 0) || !(width > 0) || !(height > 0) || !(style.stepPixels > 0)) return bars;

    // The line's height at a fraction 0 to 1 of the plot's width.
    const auto heightAt = [&](float along) {
        // Four values have three gaps: 0.5 along gives position 1.5, halfway between values[1] and
        // values[2].
        const float position = along * static_cast<float>(values.size() - 1);
        const auto i = static_cast<std::size_t>(std::floor(position));
        // At the right edge i is the last index, so j is held there to stay inside the span.
        const std::size_t j = std::min(i + 1, values.size() - 1);
        const float t = position - static_cast<float>(i);
        const float value = values[i] + (values[j] - values[i]) * t;
        return low.y + std::clamp(value / maxValue, 0.0f, 1.0f) * height;
    };
    // Rounded up: a plot 5 wide with steps of 2 gets 3 bars, each 5/3 wide.
    const int steps = std::max(1, static_cast<int>(std::ceil(width / style.stepPixels)));
    bars.reserve(static_cast<std::size_t>(steps));
    float from = heightAt(0);
    for (int k = 0; k < steps; ++k) {
        const float x0 = low.x + width * static_cast<float>(k) / static_cast<float>(steps);
        const float x1 = low.x + width * static_cast<float>(k + 1) / static_cast<float>(steps);
        const float to = heightAt(static_cast<float>(k + 1) / static_cast<float>(steps));
        Bar bar;
        bar.centre = {(x0 + x1) * 0.5f, (from + to) * 0.5f};
        // The added thickness keeps a level stretch from having no height.
        bar.size = {x1 - x0, std::abs(to - from) + style.thicknessPixels};
        bar.fillColor = style.color;
        bars.push_back(bar);
        from = to;
    }
    return bars;
}

} // namespace gw
