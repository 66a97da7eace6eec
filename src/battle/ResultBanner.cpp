/*
 * Polls the result line at start and each frame, and switches the plate only when its active flag
 * disagrees.
 */
#include "battle/ResultBanner.h"

#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"

namespace gw {

void ResultBanner::Follow()
{
    GameObject* shown = plate.Get();
    if (!shown) return;
    const Text* words = line.Get();
    const bool says = words && words->gameObject().ActiveInHierarchy() && !words->text.empty();
    if (shown->ActiveSelf() != says) shown->SetActive(says);
}

} // namespace gw
