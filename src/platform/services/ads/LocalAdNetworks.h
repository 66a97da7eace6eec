#pragma once
// Two local advertisement networks that serve the maker's own promotional videos, one of each
// shape (RewardedAdNetwork, PlacementAdNetwork). Loading takes a short moment and a show opens the
// PromoOverlay for about five seconds; all of it runs on frame time. What they answer, and on
// which thread their reports arrive, is set through `script` (tests, the headless runner).
//
// Add the overlay and both networks to the Engine as frame systems (LocalAdNetworks does it), and
// destroy every ad object and remove every listener before the networks go.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/ads/LocalReportQueue.h"
#include "platform/services/ads/PlacementAdNetwork.h"
#include "platform/services/ads/PromoOverlay.h"
#include "platform/services/ads/RewardedAdNetwork.h"

namespace gw {

struct LocalAdScript {
    double initialiseSeconds = 0.25;   // frame time until initialisation reports
    double loadSeconds = 0.5;          // frame time from a load request to its report
    double videoSeconds = 5.0;         // length of a promotional video
    bool hasFill = true;               // false: every load fails with no fill
    int failingLoads = 0;              // the next this-many loads fail, then loads succeed again
    bool failInitialisation = false;   // placement network only
    bool failShows = false;            // placement network only: every show fails at once
    bool undeterminedCompletion = false;   // placement network only: shows end "not determined"
    ReportThread reportThread = ReportThread::Main;
};

class LocalRewardedAd;

class LocalRewardedAdNetwork final : public RewardedAdNetwork, public FrameSystem {
public:
    // `promotedPackageIds`: the games the videos promote, shown in turn; must not be empty.
    LocalRewardedAdNetwork(PromoOverlay& overlay, std::vector<std::string> promotedPackageIds);
    ~LocalRewardedAdNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    void BeforeUpdate(float deltaSeconds) override;
    // Blocks until every report handed to the worker thread has been raised (tests).
    void WaitForReports() { reports.WaitUntilIdle(); }

    LocalAdScript script;
    AdRequest lastRequest;   // what the latest load asked for

private:
    friend class LocalRewardedAd;
    struct PendingInit {
        double remainingSeconds;
        std::function<void()> onComplete;
    };

    const std::string& NextPromotion();

    PromoOverlay& overlay;
    std::vector<std::string> promotions;
    std::size_t nextPromotion = 0;
    LocalReportQueue reports;
    std::vector<LocalRewardedAd*> ads;   // live ad objects, not owned
    std::vector<PendingInit> initialisations;
};

class LocalPlacementAdNetwork final : public PlacementAdNetwork, public FrameSystem {
public:
    LocalPlacementAdNetwork(PromoOverlay& overlay, std::vector<std::string> promotedPackageIds);
    ~LocalPlacementAdNetwork() override;

    void Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener) override;
    void Load(const std::string& placementId, PlacementLoadListener* listener) override;
    void Show(const std::string& placementId, PlacementShowListener* listener) override;

    void BeforeUpdate(float deltaSeconds) override;
    void WaitForReports() { reports.WaitUntilIdle(); }

    bool IsInitialised() const { return initState == InitState::Done; }
    bool TestMode() const { return testMode; }

    LocalAdScript script;

protected:
    void ForgetListenerObject(const void* object) override;

private:
    enum class InitState { NotStarted, Pending, Done, Failed };
    struct PendingLoad {
        std::string placementId;
        PlacementLoadListener* listener;
        double remainingSeconds;
    };

    void FinishInitialisation();
    // False while the load must wait for initialisation.
    bool FinishLoad(const PendingLoad& load);
    void ReportShowFailure(const std::string& placementId, PlacementShowListener* listener,
                           PlacementError error, std::string message);
    void Report(const void* owner, std::function<void()> report);

    PromoOverlay& overlay;
    std::vector<std::string> promotions;
    std::size_t nextPromotion = 0;
    LocalReportQueue reports;

    InitState initState = InitState::NotStarted;
    std::string gameId;
    bool testMode = false;
    double initRemainingSeconds = 0;
    PlacementInitListener* initListener = nullptr;
    std::vector<PendingLoad> loads;
    std::set<std::string> loaded;   // a local video stays loaded once it is
    PlacementShowListener* showListener = nullptr;
};

// Both local networks over one overlay, as the front ends use them.
class LocalAdNetworks {
public:
    explicit LocalAdNetworks(std::vector<std::string> promotedPackageIds);
    void AddTo(Engine& engine);
    void RemoveFrom(Engine& engine);

    PromoOverlay overlay;   // declared first: both networks use it until they are gone
    LocalRewardedAdNetwork rewarded;
    LocalPlacementAdNetwork placements;
};

} // namespace gw
