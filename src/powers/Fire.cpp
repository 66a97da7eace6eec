// The fire power of level 4.
#include "battle/CanvasUI.h"
#include "platform/GameObject.h"

namespace gw {

void CanvasUI::Fire()
{
    if (GameObject* flames = fires.Get()) flames->SetActive(true);
}

} // namespace gw
