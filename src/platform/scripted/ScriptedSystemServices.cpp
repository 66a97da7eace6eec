/*
 * Records shared texts and raises a notice for each, and hands out the scripted package manager or
 * the scripted reason it is unreachable.
 */
#include "platform/scripted/ScriptedSystemServices.h"

namespace gw {

void ScriptedSystemServices::Share(const std::string& text)
{
    shared.push_back(text);
    onNotice.Invoke({"Copied to the clipboard"});
}

PackageManager* ScriptedSystemServices::GetPackageManager(std::string& error)
{
    if (packageManagerReachable) return &packages;
    error = unreachableReason;
    return nullptr;
}

} // namespace gw
