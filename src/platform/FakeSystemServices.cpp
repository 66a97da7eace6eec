#include "platform/FakeSystemServices.h"

namespace gw {

void FakeSystemServices::Share(const std::string& text)
{
    shared.push_back(text);
    onNotice.Invoke({"Copied to the clipboard"});
}

PackageManager* FakeSystemServices::GetPackageManager(std::string& error)
{
    if (packageManagerReachable) return &packages;
    error = unreachableReason;
    return nullptr;
}

} // namespace gw
