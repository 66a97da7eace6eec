#pragma once
// The package manager of a Linux desktop. A package id is installed when a desktop entry
// applications/<id>.desktop exists in one of the XDG data folders; the first folder holding one
// decides (as the XDG rules say), and an entry marked Hidden, of another Type than Application, or
// whose TryExec program is missing counts as not installed. Starting it runs the entry's Exec
// command directly, without a shell, in a session of its own.

#include "platform/desktop/DesktopOnly.h"

#include <filesystem>
#include <optional>
#include <vector>

#include <sys/types.h>

#include "platform/services/PackageManager.h"

namespace gw {

class DesktopPackageManager final : public PackageManager {
public:
    // The XDG folders are read from the environment at every look-up.
    DesktopPackageManager() = default;
    // Fixed folders, highest precedence first (tests).
    explicit DesktopPackageManager(std::vector<std::filesystem::path> dataFolders);
    // Reaps the apps that have exited; never stops one that still runs.
    ~DesktopPackageManager() override;
    DesktopPackageManager(const DesktopPackageManager&) = delete;
    DesktopPackageManager& operator=(const DesktopPackageManager&) = delete;

    LaunchIntentResult GetLaunchIntentForPackage(const std::string& packageId) override;
    bool StartActivity(const LaunchIntent& intent, std::string& error) override;

    // Blocks until every app started so far has exited (tests, which start short commands).
    void WaitForStartedApps();

private:
    void ReapExited();

    std::optional<std::vector<std::filesystem::path>> fixedFolders;
    std::vector<pid_t> started;   // children not reaped yet
};

} // namespace gw
