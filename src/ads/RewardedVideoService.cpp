#include "ads/RewardedVideoService.h"

namespace gw {

void RewardedVideoService::ShowVideo(std::function<void()> reward)
{
    action = std::move(reward);
}

} // namespace gw
