#pragma once
// Shows a rewarded advertisement video from one of two networks, chosen by the system language,
// and runs the caller's reward action when a network reports the reward earned. When neither
// network has a video ready the house panel promotes one of the maker's games instead.
//
// The networks may report on threads of their own. Every report is carried over to the main thread
// (MainThreadQueue) before it touches anything, and reports of a first-network ad object that has
// since been replaced are dropped there.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/PlacementAdNetwork.h"
#include "platform/services/ads/RewardedAdNetwork.h"

namespace gw {

class MainThreadQueue;
class PanelAd;
class Text;

// The app-store build of the game; selects the first network's ad-unit id. Stored as 32 bits.
enum class EAndroidPlatformType : int { Default = 0, Amazon = 1, SamsungGalaxy = 2, MI = 3 };

class RewardedVideoService : public Behaviour,
                             public PlacementInitListener,
                             public PlacementLoadListener,
                             public PlacementShowListener {
public:
    RewardedVideoService();
    // A copy takes the designer values only: no ad object, no stored action, nothing loaded.
    RewardedVideoService(const RewardedVideoService& other);
    ~RewardedVideoService() override;

    Ref<Text> lbl;                                   // status line; may be empty
    Event<RewardedVideoService&> OnRewardedVideo;    // after each earned reward, after the action
    static EAndroidPlatformType androidPlatformType;
    std::string placementId;                         // the second network's game id; empty: never shown
    std::string rewardedSecondAd;                    // the second network's rewarded placement
    Ref<PanelAd> panelAd;
    std::unique_ptr<RewardedAd> rewardBasedVideo;    // replaced by every RequestRewardedVideo
    std::function<void()> action;                    // of the latest ShowVideo; never cleared
    bool isRewardedSecondLoaded = false;

    void ShowVideo(std::function<void()> reward);
    bool IsChinese() const;
    void InitializeAds();
    void RequestRewardedVideo();
    AdRequest CreateAdRequest() const;

    // First-network handlers (on the main thread).
    void HandleRewardBasedVideoLoadedR(RewardedAd& sender);
    void HandleRewardBasedVideoFailedToLoadR(RewardedAd& sender, const AdError& error);
    void HandleRewardBasedVideoOpenedR(RewardedAd& sender);
    void HandleRewardBasedVideoClosedR(RewardedAd& sender);
    void RewardBasedVideo_OnUserEarnedReward(RewardedAd& sender, const AdReward& reward);

    // Second-network listener roles (any thread; carried over to the main thread).
    void OnInitializationComplete() override;
    void OnInitializationFailed(PlacementError error, const std::string& message) override;
    void OnPlacementLoaded(const std::string& id) override;
    void OnPlacementFailedToLoad(const std::string& id, PlacementError error, const std::string& message) override;
    void OnShowFailed(const std::string& id, PlacementError error, const std::string& message) override;
    void OnShowStarted(const std::string& id) override;
    void OnShowClicked(const std::string& id) override;
    void OnShowComplete(const std::string& id, ShowCompletion completion) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Runs `job` on the main thread at the next frame (at once when there is no queue).
    void OnMainThread(std::function<void(RewardedVideoService&)> job);
    void Unsubscribe();
    void Reward();

    RewardedAdNetwork* firstNetwork = nullptr;
    PlacementAdNetwork* secondNetwork = nullptr;
    MainThreadQueue* queue = nullptr;
    std::uint64_t adGeneration = 0;   // bumped whenever rewardBasedVideo is replaced
    ListenerId subscriptions[5] = {};
};

} // namespace gw
