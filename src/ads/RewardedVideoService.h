#pragma once
// Shows a rewarded advertisement video and runs the caller's reward action when it is earned.

#include <functional>

#include "platform/Behaviour.h"

namespace gw {

class RewardedVideoService : public Behaviour {
public:
    RewardedVideoService() = default;
    RewardedVideoService(const RewardedVideoService&) = default;

    // The reward action of the latest ShowVideo call; replaced by each call, never cleared.
    std::function<void()> action;

    void ShowVideo(std::function<void()> reward);
};

} // namespace gw
