#pragma once
// The advertisement ids of the rewarded video, fixed at build time. None of them is a secret; all
// of them are public identifiers. Change them here only.

#include <array>
#include <string_view>

namespace gw::config {
// Rewarded ad-unit ids of the first network, one per store build (order of EAndroidPlatformType:
// Default, Amazon, SamsungGalaxy, MI).
inline constexpr std::array<std::string_view, 4> RewardedAdUnitIds = {
    "gw-local-rewarded/default",
    "gw-local-rewarded/amazon",
    "gw-local-rewarded/samsung-galaxy",
    "gw-local-rewarded/mi",
};
// The second network's game id and its rewarded placement.
inline constexpr std::string_view SecondNetworkGameId = "4410021";
inline constexpr std::string_view RewardedPlacementId = "rewardedVideo";
// Added to every first-network ad request.
inline constexpr std::string_view TargetingKeyword = "castle-defence";

} // namespace gw::config
