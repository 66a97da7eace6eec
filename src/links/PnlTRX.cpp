#include "links/PnlTRX.h"

#include "links/LinkConfig.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"

namespace gw {

void PnlTRX::Activated()
{
    gameObject().SetActive(true);
}

void PnlTRX::OnClickGoToSite()
{
    if (SystemServices* system = scene().services.Get<SystemServices>()) {
        system->OpenUrl(std::string(config::PromotedSite));
    }
}

void PnlTRX::OnClickCancel()
{
    gameObject().SetActive(false);
}

void PnlTRX::OnClickCopy()
{
    const Text* first = lbl1.Get();
    const Text* second = lbl2.Get();
    const std::string text = (first ? first->text : std::string()) + PlatformNewLine + (second ? second->text : std::string());
    if (SystemServices* system = scene().services.Get<SystemServices>()) system->SetClipboardText(text);
}

} // namespace gw
