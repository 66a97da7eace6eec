#include "platform/CanvasGroup.h"

#include "platform/Math.h"

namespace gw {

void CanvasGroup::SetAlpha(float value)
{
    alpha = math::Clamp01(value);
}

} // namespace gw
