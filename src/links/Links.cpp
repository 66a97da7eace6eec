// Outbound links of the battle controller: the sibling games, sharing, the maker's page, the
// rate-us prompt, the privacy page and the promotion panel.
#include "battle/CanvasUI.h"
#include "links/LinkConfig.h"
#include "links/PnlTRX.h"
#include "platform/canvas/Button.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"
#include "powers/PanelAlphaCode.h"

namespace gw {

namespace {

SystemServices* System(const Component& component)
{
    return component.scene().services.Get<SystemServices>();
}

PackageManager* ReachPackageManager(SystemServices& system)
{
    std::string error;
    PackageManager* manager = system.GetPackageManager(error);
    if (!manager) Log::Error("LINKS: package manager unreachable: %s", error.c_str());
    return manager;
}

} // namespace

bool CanvasUI::LaunchControlPackage(SystemServices& system, const std::string& packagename)
{
    PackageManager* manager = ReachPackageManager(system);
    return manager && manager->GetLaunchIntentForPackage(packagename).status == LaunchLookup::Found;
}

void CanvasUI::Launch(SystemServices& system, const std::string& packagename)
{
    PackageManager* manager = ReachPackageManager(system);
    if (!manager) return;
    const LaunchIntentResult found = manager->GetLaunchIntentForPackage(packagename);
    if (found.status != LaunchLookup::Found) {
        system.OpenUrl(std::string(config::StorePagePrefix) + packagename);
        return;
    }
    std::string error;
    if (!manager->StartActivity(found.intent, error)) {
        Log::Error("LINKS: could not start %s: %s", packagename.c_str(), error.c_str());
    }
}

void CanvasUI::LaunchControl(const std::vector<std::string>& packagenames, const std::vector<Ref<Button>>& bts)
{
    SystemServices* system = System(*this);
    PackageManager* manager = system ? ReachPackageManager(*system) : nullptr;
    if (!manager) return;   // the buttons stay as start-up left them
    for (std::size_t i = 0; i < packagenames.size() && i < bts.size(); ++i) {
        const bool installed = manager->GetLaunchIntentForPackage(packagenames[i]).status == LaunchLookup::Found;
        if (Button* button = bts[i].Get()) button->gameObject().SetActive(!installed);
    }
}

std::vector<std::string> CanvasUI::SiblingPackageIds() const
{
    return {config::SiblingPackageIds.begin(), config::SiblingPackageIds.end()};
}

void CanvasUI::OpenSiblingGame(int number)
{
    SystemServices* system = System(*this);
    if (!system || number < 1 || number > static_cast<int>(config::SiblingPackageIds.size())) return;
    Launch(*system, std::string(config::SiblingPackageIds[static_cast<std::size_t>(number - 1)]));
}

std::string CanvasUI::ShareText()
{
    const std::string nl = PlatformNewLine;
    return "Blog" + nl + std::string(config::BlogPage) + nl + "Android" + nl + std::string(config::GameStorePage) +
           nl + "IOS" + nl + std::string(config::OtherPlatformStorePage);
}

void CanvasUI::OnClickShare()
{
    if (SystemServices* system = System(*this)) system->Share(ShareText());
}

void CanvasUI::MoreGames()
{
    if (SystemServices* system = System(*this)) system->OpenUrl(std::string(config::DeveloperPage));
}

void CanvasUI::OnClickRateUs()
{
    GameObject* panel = pnlRateUs.Get();
    if (!panel) return;
    // From fully transparent, so the prompt fades in once shown.
    if (PanelAlphaCode* fade = panel->GetComponent<PanelAlphaCode>()) fade->SetAlpha(0);
    panel->SetActive(true);
}

void CanvasUI::OnClickRateUsOK()
{
    if (SystemServices* system = System(*this)) system->OpenUrl(std::string(config::GameStorePage));
    if (GameObject* panel = pnlRateUs.Get()) panel->SetActive(false);
}

void CanvasUI::OnClickLater()
{
    if (GameObject* panel = pnlRateUs.Get()) panel->SetActive(false);
}

void CanvasUI::PrivacyPolicy()
{
    if (SystemServices* system = System(*this)) system->OpenUrl(std::string(config::PrivacyPage));
}

void CanvasUI::OnClickTRX()
{
    if (PnlTRX* panel = pnlTRX.Get()) panel->Activated();
}

} // namespace gw
