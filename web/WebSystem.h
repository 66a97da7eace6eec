#pragma once
// System services of the game in a web browser: saved data in the page's storage folder (an
// IndexedDB-backed folder the page mounts before the game starts, storage.js; empty when the
// browser keeps no storage), the browser's languages, links in a new tab, the asynchronous
// clipboard, and a package manager that finds no installed game, since a page cannot see or start
// other programs: the game's links then open the store pages instead. Main thread only.

#include <string>

#include "platform/services/SystemServices.h"

namespace gw::web {

class NoInstalledGames final : public PackageManager {
public:
    LaunchIntentResult GetLaunchIntentForPackage(const std::string& packageId) override;
    bool StartActivity(const LaunchIntent& intent, std::string& error) override;
};

class WebSystem final : public SystemServices {
public:
    std::string PersistentDataPath() const override;
    // A page cannot close its own tab: quitting asks the page to show that the game has ended.
    void Quit() override;
    std::string PlatformName() const override { return "WebGL"; }
    SystemLanguage Language() const override;
    void OpenUrl(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    // As on the desktop: the text goes to the clipboard, with a notice saying so.
    void Share(const std::string& text) override;
    PackageManager* GetPackageManager(std::string& error) override;

private:
    NoInstalledGames packages;
};

} // namespace gw::web
