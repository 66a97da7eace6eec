#pragma once
// A package manager for tests: installed ids, failing look-ups and failing starts are set by the
// test, and every call is recorded.

#include <set>
#include <string>
#include <vector>

#include "platform/services/PackageManager.h"

namespace gw {

class ScriptedPackageManager final : public PackageManager {
public:
    LaunchIntentResult GetLaunchIntentForPackage(const std::string& packageId) override;
    bool StartActivity(const LaunchIntent& intent, std::string& error) override;

    std::set<std::string> installed;
    std::set<std::string> failingLookups;   // these look-ups fail, installed or not
    bool failStart = false;

    std::vector<std::string> lookups;   // every id asked about, in order
    std::vector<std::string> started;   // ids of started apps, in order
};

} // namespace gw
