#pragma once
// The maker's app ids and the outbound web addresses of the link buttons, fixed at build time.
// None of them is a secret; all of them are public identifiers. Change them here only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace gw::config {


// The game's own application id (also its desktop entry's name).
inline constexpr std::string_view AppId = "io.github.gatewarden.Gatewarden";

// The maker's six sibling games, game 1 first (buttons btSiblingGame1 ... btSiblingGame6).
inline constexpr std::array<std::string_view, 6> SiblingPackageIds = {
    "io.github.gatewarden.Ironvale",    "io.github.gatewarden.Stormkeep",
    "io.github.gatewarden.Emberwatch",  "io.github.gatewarden.Riverhold",
    "io.github.gatewarden.Frostmarch",  "io.github.gatewarden.Thornwall",
};
// What players know them by, in the same order.
inline constexpr std::array<std::string_view, 6> SiblingGameNames = {
    "Ironvale", "Stormkeep", "Emberwatch", "Riverhold", "Frostmarch", "Thornwall",
};

// The number (1 to 6) of the sibling game with this package id; 0 for any other id.
constexpr int SiblingGameNumber(std::string_view packageId)
{
    for (std::size_t i = 0; i < SiblingPackageIds.size(); ++i) {
        if (SiblingPackageIds[i] == packageId) return static_cast<int>(i) + 1;
    }
    return 0;
}

// The maker's next game, promoted once every level is completed.
inline constexpr std::string_view NewGamePackageId = "io.github.gatewarden.Wardenfall";

// The store page of an app is this prefix followed by its package id.
inline constexpr std::string_view StorePagePrefix = "https://gatewarden.example/store/apps/details?id=";
// StorePagePrefix followed by AppId.
inline constexpr std::string_view GameStorePage =
    "https://gatewarden.example/store/apps/details?id=io.github.gatewarden.Gatewarden";
inline constexpr std::string_view DeveloperId = "Gatewarden+Studio";
inline constexpr std::string_view DeveloperPage =
    "https://gatewarden.example/store/apps/developer?id=Gatewarden+Studio";
inline constexpr std::string_view PrivacyPage = "https://gatewarden.example/privacy";
inline constexpr std::string_view BlogPage = "https://gatewarden.example/blog/introducing-gatewarden";
inline constexpr std::string_view OtherPlatformStorePage =
    "https://gatewarden.example/other-store/app/gatewarden/id1000000001";
inline constexpr std::string_view ReferralId = "GW1001";
inline constexpr std::string_view PromotedSite = "https://partner.gatewarden.example/#/extendReg?id=GW1001";

// The sibling games as the local advertisement networks take them: the games their videos promote.
inline std::vector<std::string> SiblingGamePromotions()
{
    return {SiblingPackageIds.begin(), SiblingPackageIds.end()};
}

} // namespace gw::config
