#pragma once
// The first advertisement network's shape: rewarded-ad objects with events. The game initialises
// the network once, creates one RewardedAd per ad unit, subscribes to its events, loads it with a
// request, asks whether it is loaded and shows it; a new object is needed for the next video.
//
// Threads: calls are made on the main thread. Events may be raised on any thread, so handlers
// must carry their work over to the main thread (MainThreadQueue) before touching game state.
// Destroying an ad object (main thread) ends its events: none is raised after the destructor.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace gw {

struct AdRequest {
    std::vector<std::string> keywords;   // targeting keywords, lower case with hyphens

    AdRequest& AddKeyword(std::string keyword)
    {
        keywords.push_back(std::move(keyword));
        return *this;
    }
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    virtual const std::string& AdUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; without one it does nothing.
    virtual void Show() = 0;

    // Each passes the ad object itself as sender.
    Event<RewardedAd&> onAdLoaded;
    Event<RewardedAd&, const AdError&> onAdFailedToLoad;
    Event<RewardedAd&> onAdOpening;
    Event<RewardedAd&> onAdClosed;   // after every show, rewarded or not
    Event<RewardedAd&, const AdReward&> onUserEarnedReward;

protected:
    RewardedAd() = default;
};

class RewardedAdNetwork {
public:
    virtual ~RewardedAdNetwork() = default;
    // `onComplete` may be empty, and may run on any thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Every ad object must be destroyed before its network.
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

} // namespace gw
