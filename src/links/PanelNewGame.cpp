#include "links/PanelNewGame.h"

#include "platform/BuildConfig.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SystemServices.h"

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
