#include "sim/PanelAnswers.h"

#include "ads/PanelAd.h"
#include "ads/RewardedVideoService.h"
#include "battle/CanvasUI.h"
#include "platform/canvas/Button.h"
#include "sim/HeadlessWorld.h"
#include "sim/PlayerView.h"

namespace gw::sim {

bool AnswerCoveringPanels(PlayerView& view, bool& reviveTried)
{
    CanvasUI& ui = view.Ui();
    // A video covers the whole screen: watch it to the end, then close it.
    PromoOverlay& video = view.World().ads.overlay;
    if (video.IsOpen()) {
        if (video.Finished()) video.Close();
        return true;
    }
    // No video to be had: the house panel came instead.
    if (const RewardedVideoService* videos = ui.rewardedVideoManager.Get()) {
        if (const PanelAd* house = videos->panelAd.Get(); PlayerView::Shown(house)) {
            return view.Press(PlayerView::ButtonLabelled(&house->gameObject(), "CLOSE"));
        }
    }
    if (!PlayerView::Shown(ui.pnlLostResult.Get())) return false;
    const Button* revive = ui.btRevive.Get();
    if (!reviveTried && revive && revive->IsInteractable() && view.Press(revive)) {
        reviveTried = true;
        return true;
    }
    return view.Press(ui.btCloseLostResultPanel.Get());
}

} // namespace gw::sim
