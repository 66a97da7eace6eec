/*
 * Stores a clamped percentage and writes its fraction to the fill image.
 */
#include "platform/canvas/RadialDial.h"

#include "platform/core/Math.h"

namespace gw {

void RadialDial::SetValue(float percent)
{
    value = math::Clamp(percent, 0.0f, 100.0f);
    if (Image* image = fill.Get()) image->fillAmount = FillFraction();
}

} // namespace gw
