#include "content/HiddenBehind.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/core/GameObject.h"

namespace gw {

void HiddenBehind::Apply()
{
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    const GameObject* panel = cover.Get();
    if (!group || !panel) return;
    const bool covered = panel->ActiveInHierarchy();
    group->SetAlpha(covered ? 0.0f : 1.0f);
    group->blocksRaycasts = !covered;
}

} // namespace gw
