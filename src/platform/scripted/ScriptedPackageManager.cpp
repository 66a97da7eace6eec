/*
 * Answers look-ups and starts from sets and flags that a test fills in beforehand, and notes the
 * ids as it goes.
 */
#include "platform/scripted/ScriptedPackageManager.h"

namespace gw {

LaunchIntentResult ScriptedPackageManager::GetLaunchIntentForPackage(const std::string& packageId)
{
    lookups.push_back(packageId);
    LaunchIntentResult result;
    // Tested before the installed set so that a scripted failure wins; an id in neither set keeps
    // the default NotInstalled.
    if (failingLookups.count(packageId) != 0) {
        result.status = LaunchLookup::Failed;
        result.error = "look-up of " + packageId + " failed (scripted)";
    } else if (installed.count(packageId) != 0) {
        result.status = LaunchLookup::Found;
        result.intent.packageId = packageId;
    }
    return result;
}

bool ScriptedPackageManager::StartActivity(const LaunchIntent& intent, std::string& error)
{
    // A refused start returns before the id is recorded.
    if (failStart) {
        error = "start of " + intent.packageId + " failed (scripted)";
        return false;
    }
    started.push_back(intent.packageId);
    return true;
}

} // namespace gw
