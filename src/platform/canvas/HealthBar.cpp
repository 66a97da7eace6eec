/*
 * Pushes the clamped ratio of value to maximum into the fill image whenever either is set.
 */
#include "platform/canvas/HealthBar.h"

#include "platform/core/Math.h"

namespace gw {

void HealthBar::SetValue(float newValue)
{
    value = newValue;
    Redraw();
}

void HealthBar::SetMaxValue(float newMaxValue)
{
    maxValue = newMaxValue;
    Redraw();
}

float HealthBar::FillFraction() const
{
    // Testing the maximum first avoids a division by zero.
    return maxValue > 0 ? math::Clamp01(value / maxValue) : 0.0f;
}

void HealthBar::Redraw()
{
    if (Image* image = fill.Get()) image->fillAmount = FillFraction();
}

} // namespace gw
