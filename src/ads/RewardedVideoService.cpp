/*
 * Offers a rewarded video from either of two advertisement networks and gives the reward when one
 * reports it earned. Awake fetches the networks and the main-thread queue and starts the second
 * network; Start requests the first network's ad. ShowVideo stores the reward and shows a ready
 * video, or the house panel when there is none. Network reports may arrive on any thread, so those
 * that do something are posted to the queue and touch the service only there. Both networks end in
 * Reward.
 */
#include "ads/RewardedVideoService.h"

#include "ads/AdConfig.h"
#include "ads/PanelAd.h"
#include "platform/canvas/Text.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/services/SystemServices.h"

namespace gw {

// Shared by all instances and read at each request, so a change takes effect with the next ad
// requested.
EAndroidPlatformType RewardedVideoService::androidPlatformType = EAndroidPlatformType::Default;

// By their use, placementId is the id that initialises the second network, and rewardedSecondAd is
// the one that is loaded, shown and compared with in its reports.
RewardedVideoService::RewardedVideoService()
    : placementId(config::SecondNetworkGameId), rewardedSecondAd(config::RewardedPlacementId)
{
}

// Copies only the settings and scene references. The networks, the current ad with its
// subscriptions, the stored reward and the loaded flag are left out, so a copy cannot unsubscribe
// the original's handlers and gets its own ad through Awake and Start.
RewardedVideoService::RewardedVideoService(const RewardedVideoService& other)
    : Behaviour(other), PlacementInitListener(other), PlacementLoadListener(other), PlacementShowListener(other),
      lbl(other.lbl), placementId(other.placementId), rewardedSecondAd(other.rewardedSecondAd), panelAd(other.panelAd)
{
}

RewardedVideoService::~RewardedVideoService()
{
    // Must come before the reset, because it reaches the events through the ad object.
    Unsubscribe();
    rewardBasedVideo.reset();   // ends its events before the network could outlive it
    // The network was given a bare pointer to this object as its listener, so it has to be
    // withdrawn before the object goes.
    if (secondNetwork) secondNetwork->RemoveListener(this);
}

void RewardedVideoService::Awake()
{
    firstNetwork = scene().services.Get<RewardedAdNetwork>();
    secondNetwork = scene().services.Get<PlacementAdNetwork>();
    queue = scene().services.Get<MainThreadQueue>();
    // Without it a network's report would run on the network's thread, and a first network's
    // "closed" would destroy the ad inside that ad's own event call.
    GW_ASSERT(queue || (!firstNetwork && !secondNetwork),
              "an advertisement network needs the scene's MainThreadQueue service; register one with the networks");
    InitializeAds();
}

void RewardedVideoService::Start()
{
    if (firstNetwork) firstNetwork->Initialize([] {});   // nothing waits for the network to be ready
    RequestRewardedVideo();
}

void RewardedVideoService::OnMainThread(std::function<void(RewardedVideoService&)> job)
{
    // Only the id is read here, which is safe on any thread; the Ref is resolved on the main thread.
    auto run = [self = Ref<RewardedVideoService>(this), job = std::move(job)] {
        if (RewardedVideoService* service = self.Get()) job(*service);
    };
    queue->Post(std::move(run));   // present whenever a network is (Awake)
}

void RewardedVideoService::InitializeAds()
{
    if (!secondNetwork) return;
    secondNetwork->Initialize(placementId, false, this);
    Log::Debug("Loading Ad: %s", rewardedSecondAd.c_str());
    secondNetwork->Load(rewardedSecondAd, this);
}

AdRequest RewardedVideoService::CreateAdRequest() const
{
    return AdRequest().AddKeyword(std::string(config::TargetingKeyword));
}

// Each index pairs with the event that RequestRewardedVideo stored under it, so the two lists must
// change together. Does nothing before the first ad exists.
void RewardedVideoService::Unsubscribe()
{
    if (!rewardBasedVideo) return;
    RewardedAd& ad = *rewardBasedVideo;
    ad.onAdLoaded.Remove(subscriptions[0]);
    ad.onAdFailedToLoad.Remove(subscriptions[1]);
    ad.onAdOpening.Remove(subscriptions[2]);
    ad.onAdClosed.Remove(subscriptions[3]);
    ad.onUserEarnedReward.Remove(subscriptions[4]);
}

void RewardedVideoService::RequestRewardedVideo()
{
    if (!firstNetwork) return;
    const auto build = static_cast<std::size_t>(androidPlatformType);
    // The enum value is the index into the ids: 2 gives the samsung-galaxy unit. A value outside
    // the table falls back to entry 0, the default.
    const std::string unitId(config::RewardedAdUnitIds[build < config::RewardedAdUnitIds.size() ? build : 0]);
    // Done while the old ad is still there, since the next line replaces it.
    Unsubscribe();
    rewardBasedVideo = firstNetwork->CreateRewardedAd(unitId);
    // Marks which ad a report belongs to. If ad 1 has a report waiting in the queue when ad 2 is
    // made, the counter reads 2 by the time it runs, so the report is ignored and not taken as one
    // about ad 2.
    const std::uint64_t generation = ++adGeneration;
    RewardedAd& ad = *rewardBasedVideo;

    // Reports of this object may come on any thread; on the main thread they count only while it
    // is still the current object.
    auto relay = [this, generation](auto handle) {
        // The handler is captured by value because the job runs after the event call may have
        // returned; for the same reason the error and the reward below are copied into their
        // handlers.
        OnMainThread([generation, handle](RewardedVideoService& s) {
            if (s.adGeneration == generation && s.rewardBasedVideo) handle(s, *s.rewardBasedVideo);
        });
    };
    subscriptions[0] = ad.onAdLoaded.Add([relay](RewardedAd&) {
        relay([](RewardedVideoService& s, RewardedAd& a) { s.HandleRewardBasedVideoLoadedR(a); });
    });
    subscriptions[1] = ad.onAdFailedToLoad.Add([relay](RewardedAd&, const AdError& error) {
        relay([error](RewardedVideoService& s, RewardedAd& a) { s.HandleRewardBasedVideoFailedToLoadR(a, error); });
    });
    subscriptions[2] = ad.onAdOpening.Add([relay](RewardedAd&) {
        relay([](RewardedVideoService& s, RewardedAd& a) { s.HandleRewardBasedVideoOpenedR(a); });
    });
    subscriptions[3] = ad.onAdClosed.Add([relay](RewardedAd&) {
        relay([](RewardedVideoService& s, RewardedAd& a) { s.HandleRewardBasedVideoClosedR(a); });
    });
    subscriptions[4] = ad.onUserEarnedReward.Add([relay](RewardedAd&, const AdReward& reward) {
        relay([reward](RewardedVideoService& s, RewardedAd& a) { s.RewardBasedVideo_OnUserEarnedReward(a, reward); });
    });
    // Loading starts only after all five handlers are attached, so an early report is not missed.
    ad.LoadAd(CreateAdRequest());
}

// Runs the reward given to the last ShowVideo first and then tells the listeners. The stored
// action may be empty and stays in place until the next ShowVideo replaces it.
void RewardedVideoService::Reward()
{
    if (action) action();
    if (OnRewardedVideo.HasListeners()) OnRewardedVideo.Invoke(*this);
}

// ---- first network ------------------------------------------------------------------------------

void RewardedVideoService::HandleRewardBasedVideoLoadedR(RewardedAd&)
{
    Log::Debug("HandleRewardBasedVideoLoaded event received");
}

void RewardedVideoService::HandleRewardBasedVideoFailedToLoadR(RewardedAd&, const AdError&) {}

void RewardedVideoService::HandleRewardBasedVideoOpenedR(RewardedAd&)
{
    Log::Debug("HandleRewardBasedVideoOpened event received");
}

void RewardedVideoService::HandleRewardBasedVideoClosedR(RewardedAd&)
{
    Log::Debug("HandleRewardBasedVideoClosed event received");
    // Gets the next video ready. This replaces the ad that the unnamed parameter refers to, so
    // nothing after this call may use that reference.
    RequestRewardedVideo();
}

void RewardedVideoService::RewardBasedVideo_OnUserEarnedReward(RewardedAd&, const AdReward&)
{
    Reward();
}

// ---- second network -----------------------------------------------------------------------------

void RewardedVideoService::OnInitializationComplete()
{
    OnMainThread([](RewardedVideoService& s) {
        if (Text* label = s.lbl.Get()) label->text = "Loaded";
        Log::Debug("ADS: second network initialisation complete");
    });
}

void RewardedVideoService::OnInitializationFailed(PlacementError error, const std::string& message)
{
    // The message is copied into the job, as the caller's string may be gone when it runs.
    OnMainThread([error, message](RewardedVideoService& s) {
        if (Text* label = s.lbl.Get()) label->text = message;
        Log::Debug("ADS: second network initialisation failed: %s - %s", PlacementErrorName(error), message.c_str());
    });
}

void RewardedVideoService::OnPlacementLoaded(const std::string& id)
{
    OnMainThread([id](RewardedVideoService& s) {
        // Reports about other placements are ignored, so the flag speaks only for the one that
        // ShowVideo would show.
        if (id == s.rewardedSecondAd) s.isRewardedSecondLoaded = true;
    });
}

void RewardedVideoService::OnPlacementFailedToLoad(const std::string& id, PlacementError error, const std::string& message)
{
    OnMainThread([id, error, message](RewardedVideoService& s) {
        Log::Debug("Error loading Ad Unit %s: %s - %s", id.c_str(), PlacementErrorName(error), message.c_str());
        if (id == s.rewardedSecondAd) s.isRewardedSecondLoaded = false;
    });
}

void RewardedVideoService::OnShowFailed(const std::string& id, PlacementError error, const std::string& message)
{
    OnMainThread([id, error, message](RewardedVideoService&) {
        Log::Debug("Error showing Ad Unit %s: %s - %s", id.c_str(), PlacementErrorName(error), message.c_str());
    });
}

void RewardedVideoService::OnShowStarted(const std::string&) {}

void RewardedVideoService::OnShowClicked(const std::string&) {}

void RewardedVideoService::OnShowComplete(const std::string& id, ShowCompletion completion)
{
    OnMainThread([id, completion](RewardedVideoService& s) {
        // A report for another placement or with any other completion ends here without a reward.
        if (id != s.rewardedSecondAd || completion != ShowCompletion::Completed) return;
        Log::Debug("ADS: rewarded video %s completed", id.c_str());
        s.Reward();
        // Once the reward is given, the same placement is loaded again for the next ShowVideo.
        if (s.secondNetwork) s.secondNetwork->Load(s.rewardedSecondAd, &s);
    });
}

// ---- choosing a network -------------------------------------------------------------------------

bool RewardedVideoService::IsChinese() const
{
    const SystemServices* system = scene().services.Get<SystemServices>();
    // With no system service the language is unknown, and ShowVideo then uses the order for all
    // other languages.
    if (!system) return false;
    const SystemLanguage language = system->Language();
    return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
           language == SystemLanguage::ChineseTraditional;
}

// Language decides only which network is asked first: with both ready, a Chinese system shows the
// second network's video and any other system the first's. With just one ready, that one is shown
// in either case.
void RewardedVideoService::ShowVideo(std::function<void()> reward)
{
    // Stored before anything is shown, because the reward is paid later from a network's report.
    // If only the house panel opens, this call does not run it.
    action = std::move(reward);
    // The first network's ad is asked directly, while the second's readiness is the flag kept by
    // its load reports.
    const bool firstReady = rewardBasedVideo && rewardBasedVideo->IsLoaded();
    const bool secondReady = secondNetwork && !placementId.empty() && isRewardedSecondLoaded;
    auto showFirst = [this] { rewardBasedVideo->Show(); };
    auto showSecond = [this] { secondNetwork->Show(rewardedSecondAd, this); };
    if (IsChinese()) {
        if (secondReady) return showSecond();
        if (firstReady) return showFirst();
    } else {
        if (firstReady) return showFirst();
        if (secondReady) return showSecond();
    }
    if (PanelAd* panel = panelAd.Get()) panel->Show();
}

} // namespace gw
