#include "platform/Graphic.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace gw {

RectTransform* Graphic::Rectangle() const
{
    return GetComponent<RectTransform>();
}

} // namespace gw
