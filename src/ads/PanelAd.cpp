/*
 * Picks which of two sibling games to promote, fills the panel with its pictures and opens it.
 * Show stores the chosen package id in `launch`, and Install acts on that id, so Show has to come
 * first.
 */
#include "ads/PanelAd.h"

#include "battle/CanvasUI.h"
#include "links/LinkConfig.h"
#include "platform/canvas/Image.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"

namespace gw {

void PanelAd::Show()
{
    const std::string gameFive(config::SiblingPackageIds[4]);
    const std::string gameTwo(config::SiblingPackageIds[1]);
    SystemServices* system = scene().services.Get<SystemServices>();
    auto installed = [system](const std::string& id) { return system && CanvasUI::LaunchControlPackage(*system, id); };
    std::size_t index = 0;
    launch = gameFive;
    // Game 2 is chosen only if game 5 is installed and game 2 is not; with both installed, or
    // without system services, it stays game 5.
    if (installed(gameFive) && !installed(gameTwo)) {
        index = 1;
        launch = gameTwo;
    }
    if (Image* icon = imgIcon.Get(); icon && index < listIcon.size()) icon->sprite = listIcon[index];
    if (Image* picture = img.Get(); picture && index < listImage.size()) picture->sprite = listImage[index];
    gameObject().SetActive(true);
}

void PanelAd::Install()
{
    if (SystemServices* system = scene().services.Get<SystemServices>()) CanvasUI::Launch(*system, launch);
}

void PanelAd::Close()
{
    gameObject().SetActive(false);
}

} // namespace gw
