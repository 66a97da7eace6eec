#pragma once
// System services of the desktop game, on SDL: the pref path of "Gatewarden"/"Gatewarden" (or the
// folder given with --data-dir), SDL's preferred locales, the desktop's opener of web addresses
// (LinkOpener), SDL's clipboard, and the XDG desktop entries as package manager. Clipboard and
// quit need SDL's video subsystem; the rest works without SDL_Init. Main thread only.
//
// A web address that cannot be opened is the player's to know, with the address itself so it can
// be typed elsewhere: a notice says so (onNotice), at once when no opener can be started, else
// from PollOpenedLinks when the opener fails.

#include "platform/desktop/DesktopOnly.h"

#include <string>

#include "platform/desktop/DesktopPackageManager.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/services/SystemServices.h"

namespace gw {

inline constexpr const char* PrefOrganisation = "Gatewarden";
inline constexpr const char* PrefApplication = "Gatewarden";

class DesktopSystem final : public SystemServices {
public:
    // `dataFolder`: the folder to save in instead of SDL's pref path (--data-dir); created when
    // missing. Empty: the pref path.
    explicit DesktopSystem(std::string dataFolder = {}, std::string linkOpener = "xdg-open");

    std::string PersistentDataPath() const override;
    // Why there is no data folder (it names the folder); empty when there is one.
    std::string DataFolderProblem() const;
    void Quit() override;
    std::string PlatformName() const override;
    SystemLanguage Language() const override;
    void OpenUrl(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    void Share(const std::string& text) override;
    PackageManager* GetPackageManager(std::string& error) override;

    // For front ends that poll rather than read SDL's quit event.
    bool QuitRequested() const { return quitRequested; }
    // Once a frame: a notice for each web address whose opener has failed since the last call.
    void PollOpenedLinks();
    // The notice of an address that could not be opened.
    static SystemNotice LinkNotOpened(const std::string& url);
    LinkOpener& Links() { return links; }

private:
    std::string dataFolderOverride;
    mutable std::string dataPath;   // resolved once: SDL creates the folder on first use
    mutable bool dataPathResolved = false;
    mutable std::string dataFolderProblem;
    DesktopPackageManager packages;
    LinkOpener links;
    bool quitRequested = false;
};

} // namespace gw
