/*
 * Finds the graphic's rectangle on its own object, at each call.
 */
#include "platform/canvas/Graphic.h"

#include "platform/canvas/RectTransform.h"
#include "platform/core/GameObject.h"

namespace gw {

RectTransform* Graphic::Rectangle() const
{
    return GetComponent<RectTransform>();
}

} // namespace gw
