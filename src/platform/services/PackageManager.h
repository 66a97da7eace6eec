#pragma once
// Whether another of the maker's apps is installed, and starting it. On a phone this is the
// system's package manager; on the desktop, the XDG desktop entries (DesktopPackageManager).

#include <string>
#include <vector>

namespace gw {

// What starting an installed app needs. Only a PackageManager makes one.
struct LaunchIntent {
    std::string packageId;
    std::vector<std::string> command;   // program and arguments; never passed through a shell
    std::string workingFolder;          // empty: inherit ours
};

enum class LaunchLookup {
    Found,          // installed; the intent is set
    NotInstalled,
    Failed,         // the look-up itself failed (error says why); callers count it as not installed
};

struct LaunchIntentResult {
    LaunchLookup status = LaunchLookup::NotInstalled;
    LaunchIntent intent;
    std::string error;
};

class PackageManager {
public:
    virtual ~PackageManager() = default;
    // Main thread; synchronous. An id that is not a reverse-domain name fails the look-up.
    virtual LaunchIntentResult GetLaunchIntentForPackage(const std::string& packageId) = 0;
    // False with `error` set when the app could not be started. Nothing is reported later.
    virtual bool StartActivity(const LaunchIntent& intent, std::string& error) = 0;
};

} // namespace gw
