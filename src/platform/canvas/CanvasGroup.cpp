/*
 * Stores a canvas group's alpha, clamped to 0 to 1.
 */
#include "platform/canvas/CanvasGroup.h"

#include "platform/core/Math.h"

namespace gw {

void CanvasGroup::SetAlpha(float value)
{
    alpha = math::Clamp01(value);
}

} // namespace gw
