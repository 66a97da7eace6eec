#include "links/PanelNewGame.h"

#include "links/LinkConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"

namespace gw {

PanelNewGame::PanelNewGame() : packagename(config::NewGamePackageId) {}

void PanelNewGame::Show()
{
    gameObject().SetActive(true);
}

void PanelNewGame::OnClickClose()
{
    gameObject().SetActive(false);
}

void PanelNewGame::OnClickInstall()
{
    if (SystemServices* system = scene().services.Get<SystemServices>()) {
        system->OpenUrl(std::string(config::StorePagePrefix) + packagename);
    }
    gameObject().SetActive(false);
}

} // namespace gw
