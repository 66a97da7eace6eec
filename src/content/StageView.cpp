/*
 * Finds the stage whose camera is the current one, then switches off the others and switches it
 * on, touching only stages whose own active flag differs, so an unchanged frame makes no SetActive
 * call.
 */
#include "content/StageView.h"

#include "battle/CanvasUI.h"
#include "platform/core/GameObject.h"
#include "platform/scene3d/Camera.h"

namespace gw {

void StageView::Show()
{
    const CanvasUI* ui = canvasUI.Get();
    if (!ui) return;
    const Camera* current = ui->GetCamera();
    if (!current) return;
    std::size_t shown = stages.size();
    for (std::size_t i = 0; i < ui->cameras.size() && i < stages.size(); ++i) {
        if (ui->cameras[i].Get() == current) shown = i;
    }
    // No stage matched: leave everything as it is.
    if (shown == stages.size()) return;
    // Hide first, then show: the camera that becomes active last is the one drawn.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        GameObject* stage = stages[i].Get();
        if (stage && i != shown && stage->ActiveSelf()) stage->SetActive(false);
    }
    if (GameObject* stage = stages[shown].Get(); stage && !stage->ActiveSelf()) stage->SetActive(true);
}

} // namespace gw
