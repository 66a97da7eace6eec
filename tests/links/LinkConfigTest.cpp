// The configured values that depend on each other must agree, and every id must be one that the
// package manager accepts.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "links/LinkConfig.h"
#include "platform/desktop/DesktopEntry.h"

namespace gw {
namespace {

TEST(BuildConfig, ValuesAgreeWithEachOther)
{
    EXPECT_EQ(std::string(config::GameStorePage),
              std::string(config::StorePagePrefix) + std::string(config::AppId));
    EXPECT_TRUE(config::StorePagePrefix.ends_with("/store/apps/details?id="));
    EXPECT_EQ(std::string(config::DeveloperPage).substr(config::DeveloperPage.find("/store/apps/developer?id=")),
              "/store/apps/developer?id=" + std::string(config::DeveloperId));
    EXPECT_TRUE(config::PromotedSite.ends_with("/#/extendReg?id=" + std::string(config::ReferralId)));

    std::set<std::string_view> ids(config::SiblingPackageIds.begin(), config::SiblingPackageIds.end());
    ids.insert(config::AppId);
    ids.insert(config::NewGamePackageId);
    EXPECT_EQ(ids.size(), config::SiblingPackageIds.size() + 2) << "every app id is different";
    for (std::string_view id : ids) EXPECT_TRUE(IsReverseDomainId(id)) << id;
}

} // namespace
} // namespace gw
