#include "content/ClickBinding.h"

#include "ads/PanelAd.h"
#include "battle/CanvasUI.h"
#include "links/PanelNewGame.h"
#include "links/PnlTRX.h"
#include "links/StoreCard.h"
#include "platform/canvas/Button.h"
#include "platform/core/GameObject.h"

namespace gw {

namespace {

template <class T>
ClickAction On(void (T::*handler)())
{
    return {[](const GameObject& o) { return o.GetComponent<T>() != nullptr; },
            [handler](const GameObject& o) {
                if (T* behaviour = o.GetComponent<T>()) (behaviour->*handler)();
            }};
}

} // namespace

const std::map<std::string, ClickAction>& ClickActions()
{
    static const std::map<std::string, ClickAction> actions = {
        {"CanvasUI.MoreGames", On(&CanvasUI::MoreGames)},
        {"CanvasUI.PrivacyPolicy", On(&CanvasUI::PrivacyPolicy)},
        {"CanvasUI.OnClickRateUs", On(&CanvasUI::OnClickRateUs)},
        {"CanvasUI.OnClickRateUsOK", On(&CanvasUI::OnClickRateUsOK)},
        {"CanvasUI.OnClickLater", On(&CanvasUI::OnClickLater)},
        {"CanvasUI.OnClickTRX", On(&CanvasUI::OnClickTRX)},
        {"PanelNewGame.OnClickClose", On(&PanelNewGame::OnClickClose)},
        {"PanelNewGame.OnClickInstall", On(&PanelNewGame::OnClickInstall)},
        {"PnlTRX.OnClickGoToSite", On(&PnlTRX::OnClickGoToSite)},
        {"PnlTRX.OnClickCancel", On(&PnlTRX::OnClickCancel)},
        {"PnlTRX.OnClickCopy", On(&PnlTRX::OnClickCopy)},
        {"StoreCard.OnClick", On(&StoreCard::OnClick)},
        {"PanelAd.Install", On(&PanelAd::Install)},
        {"PanelAd.Close", On(&PanelAd::Close)},
    };
    return actions;
}

std::string ClickBinding::Problem() const
{
    auto it = ClickActions().find(action);
    if (it == ClickActions().end()) return "no handler \"" + action + "\" can be bound";
    const GameObject* handler = target.Get();
    if (!handler) return "no target for \"" + action + "\"";
    if (!it->second.canRun(*handler)) return "\"" + handler->name + "\" cannot handle \"" + action + "\"";
    if (!GetComponent<Button>()) return "a click binding needs a Button on its own object";
    return {};
}

void ClickBinding::Awake()
{
    Button* button = GetComponent<Button>();
    if (!button) return;
    button->onClick.Add([self = Ref<ClickBinding>(this)] {
        const ClickBinding* binding = self.Get();
        if (!binding) return;
        auto it = ClickActions().find(binding->action);
        if (const GameObject* handler = binding->target.Get(); handler && it != ClickActions().end()) {
            it->second.run(*handler);
        }
    });
}

} // namespace gw
