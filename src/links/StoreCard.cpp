#include "links/StoreCard.h"

#include <string>

#include "battle/CanvasUI.h"
#include "links/LinkConfig.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/PackageManager.h"
#include "platform/services/SystemServices.h"

namespace gw {

namespace {

bool IsSiblingGame(int number)
{
    return number >= 1 && number <= static_cast<int>(config::SiblingPackageIds.size());
}

std::string PackageOf(int number)
{
    return std::string(config::SiblingPackageIds[static_cast<std::size_t>(number - 1)]);
}

// Whether the game is known not to be installed: an unreachable package manager (which the
// battle controller's start-up reports) knows nothing, and a card that might offer an installed game
// stays hidden, as the sibling buttons do.
bool KnownMissing(SystemServices* system, const std::string& packageId)
{
    std::string error;
    PackageManager* manager = system ? system->GetPackageManager(error) : nullptr;
    return manager && manager->GetLaunchIntentForPackage(packageId).status != LaunchLookup::Found;
}

} // namespace

void StoreCard::Start()
{
    const CanvasUI* ui = canvasUI.Get();
    const bool showMyAds = !ui || ui->isShowMyAds;
    if (!showMyAds || !IsSiblingGame(siblingGame) ||
        !KnownMissing(scene().services.Get<SystemServices>(), PackageOf(siblingGame))) {
        gameObject().SetActive(false);
        return;
    }
    if (Image* picture = emblem.Get()) picture->sprite = {"sprites/sibling_" + std::to_string(siblingGame) + ".png", {}};
    if (Text* label = name.Get()) {
        label->text = std::string(config::SiblingGameNames[static_cast<std::size_t>(siblingGame - 1)]);
    }
}

void StoreCard::OnClick()
{
    SystemServices* system = scene().services.Get<SystemServices>();
    if (system && IsSiblingGame(siblingGame)) CanvasUI::Launch(*system, PackageOf(siblingGame));
}

} // namespace gw
