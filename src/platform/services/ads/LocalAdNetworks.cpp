/*
 * Imitates two ad networks on the local machine, one built on ad objects and one on placement ids
 * with listeners, both playing promotions in a single shared overlay. Requests start countdowns
 * that BeforeUpdate runs down; the outcome follows the network's script and is posted to a report
 * queue instead of being called directly. Each report is filed under an owner, so those of an ad
 * or listener about to go can be cancelled. The overlay's callbacks lead back into the network
 * that opened it, which turns them into further reports.
 */
#include "platform/services/ads/LocalAdNetworks.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace gw {

namespace {

constexpr int NoFillCode = 3;   // the error code the rewarded network gives for "no video"

// A listener's most-derived address, the same for all of its roles.
template <class Listener>
const void* ObjectOf(Listener* listener)
{
    // Casting to void pointer reads the object's dynamic type, so the listener must be polymorphic
    // and still alive. An object that is both load and show listener has a different address for
    // each base; this gives one key for both.
    return listener ? dynamic_cast<const void*>(listener) : nullptr;
}

// Decides a load that fell due: true for a video, false (with a message) for a failure.
bool LoadSucceeds(LocalAdScript& script, std::string& message)
{
    // Scripted failures are used up first: with failingLoads at 2 and fill available, two loads
    // fail and the third succeeds. The count is shared by all loads of the network that owns the
    // script.
    if (script.failingLoads > 0) {
        --script.failingLoads;
        message = "load failed (scripted)";
        return false;
    }
    if (!script.hasFill) {
        message = "no promotional video to serve";
        return false;
    }
    return true;
}

} // namespace

// ---- first network: rewarded-ad objects ----

class LocalRewardedAd final : public RewardedAd {
public:
    LocalRewardedAd(LocalRewardedAdNetwork& owner, std::string unit)
        : network(owner), adUnitId(std::move(unit))
    {
        // The network ticks the ads in this list, so an ad enters it on construction and leaves it
        // in the destructor.
        network.ads.push_back(this);
    }

    ~LocalRewardedAd() override
    {
        // Queued reports and the overlay's callbacks hold a raw pointer to this ad; both are
        // dropped under the same owner key before the ad is gone.
        network.reports.Cancel(this);
        network.overlay.Abandon(this);
        std::erase(network.ads, this);
    }

    const std::string& AdUnitId() const override { return adUnitId; }
    bool IsLoaded() const override { return state == State::Loaded; }

    void LoadAd(const AdRequest& request) override
    {
        network.lastRequest = request;
        // The request is recorded but no load starts during playback, which keeps the Showing
        // state intact until the overlay closes. In other states a new call restarts the
        // countdown, and a loaded ad has to load again.
        if (state == State::Showing) return;
        state = State::Loading;
        loadRemainingSeconds = network.script.loadSeconds;
    }

    void Show() override
    {
        if (state != State::Loaded) {
            Log::Debug("ADS: local rewarded ad [%s] shown before it loaded; ignored", adUnitId.c_str());
            return;
        }
        PromoOverlay::Session session;
        session.owner = this;
        // The reward hangs on finishing and not on closing, so the close handler below can ignore
        // its flag and treat both endings alike.
        session.onFinished = [this] {
            Post([this] { onUserEarnedReward.Invoke(*this, AdReward{"promotion", 1}); });
        };
        session.onClosed = [this](bool) {
            state = State::Shown;
            Post([this] { onAdClosed.Invoke(*this); });
        };
        // When the overlay refuses, the state is still Loaded and Show can be called again later.
        if (!network.overlay.Open(network.NextPromotion(), network.script.videoSeconds, std::move(session))) {
            Log::Debug("ADS: local rewarded ad [%s] not shown, another video is open", adUnitId.c_str());
            return;
        }
        state = State::Showing;
        Post([this] { onAdOpening.Invoke(*this); });
    }

    void Tick(double deltaSeconds)
    {
        if (state != State::Loading) return;
        loadRemainingSeconds -= deltaSeconds;
        // A load time of 0.5 s at 0.2 s a frame falls due on the third tick; a time of zero falls
        // due on the first.
        if (loadRemainingSeconds > 0) return;
        std::string message;
        if (LoadSucceeds(network.script, message)) {
            state = State::Loaded;
            Post([this] { onAdLoaded.Invoke(*this); });
        } else {
            state = State::Failed;
            // Scripted failures and missing fill carry the same code; the message tells them
            // apart.
            Post([this, message] { onAdFailedToLoad.Invoke(*this, AdError{NoFillCode, message}); });
        }
    }

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };

    void Post(std::function<void()> report)
    {
        network.reports.Post(this, network.script.reportThread, std::move(report));
    }

    LocalRewardedAdNetwork& network;
    std::string adUnitId;
    State state = State::Idle;
    double loadRemainingSeconds = 0;
};

LocalRewardedAdNetwork::LocalRewardedAdNetwork(PromoOverlay& promoOverlay, std::vector<std::string> promotedPackageIds)
    : overlay(promoOverlay), promotions(std::move(promotedPackageIds))
{
    GW_ASSERT(!promotions.empty(), "Give the local network at least one game to promote");
}

LocalRewardedAdNetwork::~LocalRewardedAdNetwork()
{
    // Each ad holds a reference to the network, and its destructor uses the network's queue,
    // overlay and list.
    GW_ASSERT(ads.empty(), "Destroy every rewarded ad before its network");
}

void LocalRewardedAdNetwork::Initialize(std::function<void()> onComplete)
{
    // Each call gets its own countdown and completion, unlike the placement network, where the
    // first call stands.
    initialisations.push_back({script.initialiseSeconds, std::move(onComplete)});
}

std::unique_ptr<RewardedAd> LocalRewardedAdNetwork::CreateRewardedAd(const std::string& adUnitId)
{
    return std::make_unique<LocalRewardedAd>(*this, adUnitId);
}

const std::string& LocalRewardedAdNetwork::NextPromotion()
{
    // Takes turns through the list: three games give 0, 1, 2, 0. An empty list would make the
    // remainder divide by zero, hence the assertion in the constructor.
    const std::string& id = promotions[nextPromotion];
    nextPromotion = (nextPromotion + 1) % promotions.size();
    return id;
}

void LocalRewardedAdNetwork::BeforeUpdate(float deltaSeconds)
{
    for (auto it = initialisations.begin(); it != initialisations.end();) {
        it->remainingSeconds -= deltaSeconds;
        if (it->remainingSeconds > 0) {
            ++it;
            continue;
        }
        // Filed under the network itself, so destroying an ad does not cancel it.
        if (it->onComplete) reports.Post(this, script.reportThread, std::move(it->onComplete));
        it = initialisations.erase(it);
    }
    // A copy: a load report may destroy an ad (its owner replaces it) while we go.
    const std::vector<LocalRewardedAd*> live = ads;
    for (LocalRewardedAd* ad : live) {
        // Looks the pointer up before using it, as an ad destroyed earlier in this loop has
        // already removed itself from the list.
        if (std::find(ads.begin(), ads.end(), ad) != ads.end()) ad->Tick(deltaSeconds);
    }
    // Comes after the countdowns so that it sees the reports they have just posted.
    reports.DeliverMain();
}

// ---- second network: placements and listeners ----

LocalPlacementAdNetwork::LocalPlacementAdNetwork(PromoOverlay& promoOverlay, std::vector<std::string> promotedPackageIds)
    : overlay(promoOverlay), promotions(std::move(promotedPackageIds))
{
    GW_ASSERT(!promotions.empty(), "Give the local network at least one game to promote");
}

LocalPlacementAdNetwork::~LocalPlacementAdNetwork()
{
    // The session's callbacks capture this network, so an open video must be given up first.
    overlay.Abandon(this);
}

void LocalPlacementAdNetwork::Report(const void* owner, std::function<void()> report)
{
    reports.Post(owner, script.reportThread, std::move(report));
}

void LocalPlacementAdNetwork::Initialize(const std::string& id, bool test, PlacementInitListener* listener)
{
    // Holds after a failure too: a network that failed to initialise stays failed, and the
    // listener of a repeated call is not kept.
    if (initState != InitState::NotStarted) {
        Log::Debug("ADS: local placement network initialised twice; the first call stands");
        return;
    }
    gameId = id;
    testMode = test;
    initListener = listener;
    initState = InitState::Pending;
    initRemainingSeconds = script.initialiseSeconds;
}

void LocalPlacementAdNetwork::FinishInitialisation()
{
    PlacementInitListener* listener = initListener;
    // An empty game id is judged before the scripted failure, so it gives InvalidArgument even
    // when both apply.
    if (gameId.empty() || script.failInitialisation) {
        initState = InitState::Failed;
        const PlacementError error = gameId.empty() ? PlacementError::InvalidArgument : PlacementError::Internal;
        const std::string message = gameId.empty() ? "empty game id" : "initialisation failed (scripted)";
        if (listener) {
            Report(ObjectOf(listener), [listener, error, message] { listener->OnInitializationFailed(error, message); });
        }
        return;
    }
    initState = InitState::Done;
    if (listener) Report(ObjectOf(listener), [listener] { listener->OnInitializationComplete(); });
}

void LocalPlacementAdNetwork::Load(const std::string& placementId, PlacementLoadListener* listener)
{
    // Nothing is checked here; bad ids and a missing initialisation come out as reports once the
    // load time has passed.
    loads.push_back({placementId, listener, script.loadSeconds});
}

bool LocalPlacementAdNetwork::FinishLoad(const PendingLoad& load)
{
    // False keeps the load queued, to be tried again on every update until initialisation settles.
    // With a load due at 0.5 s and initialisation at 2 s, the load resolves in the update that
    // ends initialisation.
    if (initState == InitState::Pending) return false;
    PlacementLoadListener* listener = load.listener;
    // Copied because the caller erases the queue entry, while the report may run after that.
    const std::string id = load.placementId;
    auto fail = [&](PlacementError error, std::string message) {
        // Happens with or without a listener: a failed reload also withdraws an earlier success,
        // so Show then reports NotReady.
        loaded.erase(id);
        if (!listener) return;
        Report(ObjectOf(listener), [listener, id, error, message] { listener->OnPlacementFailedToLoad(id, error, message); });
    };
    std::string message;
    if (initState == InitState::NotStarted) {
        fail(PlacementError::NotInitialized, "load before initialisation");
    } else if (initState == InitState::Failed) {
        fail(PlacementError::InitializationFailed, "the network did not initialise");
    } else if (id.empty()) {
        fail(PlacementError::InvalidArgument, "empty placement id");
    } else if (!LoadSucceeds(script, message)) {
        // Comes last because it uses up a scripted failure; loads refused for the reasons above
        // leave the count alone.
        fail(PlacementError::NoFill, message);
    } else {
        loaded.insert(id);
        if (listener) Report(ObjectOf(listener), [listener, id] { listener->OnPlacementLoaded(id); });
    }
    return true;
}

void LocalPlacementAdNetwork::ReportShowFailure(const std::string& placementId, PlacementShowListener* listener,
                                                PlacementError error, std::string message)
{
    if (!listener) return;
    Report(ObjectOf(listener), [listener, placementId, error, message] {
        listener->OnShowFailed(placementId, error, message);
    });
}

void LocalPlacementAdNetwork::Show(const std::string& placementId, PlacementShowListener* listener)
{
    // A pending initialisation counts as not initialised here: a show is refused at once, where a
    // load would wait.
    if (initState != InitState::Done) {
        return ReportShowFailure(placementId, listener, PlacementError::NotInitialized, "not initialised");
    }
    if (script.failShows) {
        return ReportShowFailure(placementId, listener, PlacementError::PlaybackFailed, "playback failed (scripted)");
    }
    if (loaded.count(placementId) == 0) {
        return ReportShowFailure(placementId, listener, PlacementError::NotReady,
                                 "placement " + placementId + " is not loaded");
    }
    PromoOverlay::Session session;
    // The network owns the session, not the listener, so a listener can be forgotten while its
    // video plays on. The callbacks therefore read showListener when they run instead of capturing
    // it.
    session.owner = this;
    session.onClicked = [this, placementId] {
        if (PlacementShowListener* l = showListener) {
            Report(ObjectOf(l), [l, placementId] { l->OnShowClicked(placementId); });
        }
    };
    session.onClosed = [this, placementId](bool finished) {
        PlacementShowListener* l = showListener;
        // Cleared even when nothing is reported, so the next show does not inherit this listener.
        showListener = nullptr;
        if (!l) return;
        const ShowCompletion completion = script.undeterminedCompletion ? ShowCompletion::NotDetermined
                                          : finished                    ? ShowCompletion::Completed
                                                                        : ShowCompletion::Skipped;
        Report(ObjectOf(l), [l, placementId, completion] { l->OnShowComplete(placementId, completion); });
    };
    const std::string& promotion = promotions[nextPromotion];
    if (!overlay.Open(promotion, script.videoSeconds, std::move(session))) {
        return ReportShowFailure(placementId, listener, PlacementError::AlreadyShowing, "another video is open");
    }
    // Moves on only after the overlay has accepted, so a refused show leaves the same game next in
    // line.
    nextPromotion = (nextPromotion + 1) % promotions.size();
    // Set after a successful Open, because a refused show must not replace the listener of a video
    // already playing.
    showListener = listener;
    if (listener) Report(ObjectOf(listener), [listener, placementId] { listener->OnShowStarted(placementId); });
}

void LocalPlacementAdNetwork::BeforeUpdate(float deltaSeconds)
{
    if (initState == InitState::Pending) {
        initRemainingSeconds -= deltaSeconds;
        // Initialisation is settled before the loads are walked, so loads waiting for it can
        // resolve in the same update.
        if (initRemainingSeconds <= 0) FinishInitialisation();
    }
    for (auto it = loads.begin(); it != loads.end();) {
        it->remainingSeconds -= deltaSeconds;
        if (it->remainingSeconds <= 0 && FinishLoad(*it)) {
            it = loads.erase(it);
        } else {
            ++it;
        }
    }
    reports.DeliverMain();
}

// Expects the most-derived address, as ObjectOf gives it. The stored listeners are inspected
// through their dynamic type, so an object must be forgotten while it is still alive; the
// initialisation listener stays stored even after its report.
void LocalPlacementAdNetwork::ForgetListenerObject(const void* object)
{
    reports.Cancel(object);
    if (ObjectOf(initListener) == object) initListener = nullptr;
    if (ObjectOf(showListener) == object) showListener = nullptr;
    // Drops the object's unfinished loads altogether, so they do not mark their placements as
    // loaded either.
    std::erase_if(loads, [object](const PendingLoad& l) { return ObjectOf(l.listener) == object; });
}

// ---- both ----

LocalAdNetworks::LocalAdNetworks(std::vector<std::string> promotedPackageIds)
    : rewarded(overlay, promotedPackageIds), placements(overlay, std::move(promotedPackageIds))
{
}

// Registers the overlay after the two networks that open videos in it; RemoveFrom takes the three
// out in reverse.
void LocalAdNetworks::AddTo(Engine& engine)
{
    engine.AddSystem(rewarded);
    engine.AddSystem(placements);
    engine.AddSystem(overlay);
}

void LocalAdNetworks::RemoveFrom(Engine& engine)
{
    engine.RemoveSystem(overlay);
    engine.RemoveSystem(placements);
    engine.RemoveSystem(rewarded);
}

} // namespace gw
