#pragma once
// System services for tests: answers set by the test, requests recorded, nothing touches the
// machine. Share records the text and raises the same notice the desktop does.

#include <string>
#include <vector>

#include "platform/scripted/ScriptedPackageManager.h"
#include "platform/services/SystemServices.h"

namespace gw {

class ScriptedSystemServices final : public SystemServices {
public:
    std::string PersistentDataPath() const override { return dataPath; }
    void Quit() override { ++quitRequests; }
    std::string PlatformName() const override { return platformName; }
    SystemLanguage Language() const override { return language; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void Share(const std::string& text) override;
    PackageManager* GetPackageManager(std::string& error) override;

    // Answers.
    std::string dataPath;   // should end with '/'; empty: no folder
    std::string platformName = "Test";
    SystemLanguage language = SystemLanguage::English;
    bool packageManagerReachable = true;
    std::string unreachableReason = "package manager unreachable (scripted)";
    ScriptedPackageManager packages;

    // Requests, in order.
    std::vector<std::string> openedUrls;
    std::string clipboard;
    std::vector<std::string> shared;
    int quitRequests = 0;
};

} // namespace gw
