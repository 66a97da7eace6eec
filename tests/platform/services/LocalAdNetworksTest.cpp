// The two local networks driven frame by frame on engine time: 0.125 s frames, exact in binary.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/services/ads/LocalAdNetworks.h"

namespace gw {
namespace {

constexpr double Frame = 0.125;
// The order matters: the placement show test expects the first entry on the first show and the
// second on the next.
const std::vector<std::string> Promotions = {"io.github.gatewarden.Frostmarch", "io.github.gatewarden.Stormkeep"};

struct Rig {
    Scene scene;
    // Members are initialised in declaration order, so the scene has to stay above the engine that
    // is built from it.
    Engine engine{scene};
    MainThreadQueue queue;
    LocalAdNetworks ads{Promotions};

    Rig()
    {
        engine.AddSystem(queue);
        ads.AddTo(engine);
    }
    // The destructor body runs before any member is destroyed, so the networks leave the engine
    // while both still exist.
    ~Rig() { ads.RemoveFrom(engine); }

    // Steps the engine until the given time is covered. Run(0.375) starts frames at t = 0, 0.125
    // and 0.25, so three; Run(0) steps none; a time between multiples rounds up, so 0.3 also gives
    // three. Sums of eighths carry no rounding error, so no stray frame slips in and checks one
    // frame before a deadline stay valid.
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += Frame) engine.Frame(Frame);
    }
};

// Records a rewarded ad's events as words, in order.
struct AdEvents {
    // Has no lock. When reports come from the worker, read it only after WaitForReports.
    std::vector<std::string> seen;

    // The handlers capture this, so the recorder must stay at its address and outlive every event
    // the ad can still raise.
    void Watch(RewardedAd& ad)
    {
        ad.onAdLoaded.Add([this](RewardedAd&) { seen.push_back("loaded"); });
        ad.onAdFailedToLoad.Add([this](RewardedAd&, const AdError& e) { seen.push_back("failed: " + e.message); });
        ad.onAdOpening.Add([this](RewardedAd&) { seen.push_back("opening"); });
        ad.onAdClosed.Add([this](RewardedAd&) { seen.push_back("closed"); });
        ad.onUserEarnedReward.Add([this](RewardedAd&, const AdReward&) { seen.push_back("reward"); });
    }
};

TEST(LocalRewardedAdNetwork, LoadsInAMomentAndRewardsOnlyAVideoPlayedToTheEnd)
{
    struct Case {
        const char* name;
        double watchSeconds;   // before the close button
        std::vector<std::string> events;
    };
    // The middle case stops 38 frames in and earns nothing, while 42 frames earn the reward, which
    // must be recorded before the close. Together they pin the reward between 4.75 s and 5.25 s.
    const Case cases[] = {
        {"watched to the end", 5.25, {"loaded", "opening", "reward", "closed"}},
        {"closed after 4.75 s", 4.75, {"loaded", "opening", "closed"}},
        {"closed at once", 0, {"loaded", "opening", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto ad = rig.ads.rewarded.CreateRewardedAd("gw-local-rewarded/default");
        AdEvents events;
        events.Watch(*ad);
        ad->LoadAd(AdRequest().AddKeyword("castle-defence"));
        EXPECT_EQ(rig.ads.rewarded.lastRequest.keywords, std::vector<std::string>{"castle-defence"});

        // Three frames leave the load one short of its 0.5 s; the fourth, below, completes it.
        rig.Run(0.375);
        EXPECT_FALSE(ad->IsLoaded());
        rig.Run(Frame);
        ASSERT_TRUE(ad->IsLoaded());

        ad->Show();
        EXPECT_TRUE(rig.ads.overlay.IsOpen());
        // For the case closed at once this runs no frame, so Close follows Show directly.
        rig.Run(c.watchSeconds);
        rig.ads.overlay.Close();
        // One more frame lets reports still waiting after Close arrive before the events are
        // compared.
        rig.Run(Frame);
        EXPECT_EQ(events.seen, c.events);
        EXPECT_FALSE(rig.ads.overlay.IsOpen());
        EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    }
}

TEST(LocalRewardedAdNetwork, ScriptedFailuresAndReadiness)
{
    Rig rig;
    // The count belongs to the network, not to one ad: the first ad's load uses up the single
    // failure and the second ad's load then succeeds.
    rig.ads.rewarded.script.failingLoads = 1;
    auto first = rig.ads.rewarded.CreateRewardedAd("unit");
    auto second = rig.ads.rewarded.CreateRewardedAd("unit");
    AdEvents firstEvents, secondEvents;
    firstEvents.Watch(*first);
    secondEvents.Watch(*second);
    first->LoadAd({});
    rig.Run(0.5);
    second->LoadAd({});
    rig.Run(0.5);
    EXPECT_EQ(firstEvents.seen, std::vector<std::string>{"failed: load failed (scripted)"});
    EXPECT_EQ(secondEvents.seen, std::vector<std::string>{"loaded"});

    first->Show();   // never loaded: nothing happens
    EXPECT_FALSE(rig.ads.overlay.IsOpen());

    // The script can change between loads; this affects the third ad although the second was
    // served by the same network.
    rig.ads.rewarded.script.hasFill = false;
    auto third = rig.ads.rewarded.CreateRewardedAd("unit");
    AdEvents thirdEvents;
    thirdEvents.Watch(*third);
    third->LoadAd({});
    rig.Run(0.5);
    EXPECT_EQ(thirdEvents.seen, std::vector<std::string>{"failed: no promotional video to serve"});
}

TEST(LocalRewardedAdNetwork, WorkerThreadReportsReachTheGameOnlyAtTheNextFrame)
{
    Rig rig;
    rig.ads.rewarded.script.reportThread = ReportThread::Worker;
    auto ad = rig.ads.rewarded.CreateRewardedAd("unit");
    int gold = 0;
    std::thread::id raisedOn;
    // This handler runs on the worker, so it leaves gold alone and posts the change to the queue,
    // which applies it during a later engine frame.
    ad->onUserEarnedReward.Add([&](RewardedAd&, const AdReward&) {
        raisedOn = std::this_thread::get_id();
        rig.queue.Post([&] { gold += 300; });
    });
    ad->LoadAd({});
    rig.Run(0.5);
    // The frames only bring the load to its due time; its report is handled on the worker, so
    // IsLoaded is checked after the wait.
    rig.ads.rewarded.WaitForReports();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // These 40 frames must end on the one that earns the reward. A further frame could already run
    // the posted change and make gold 300 before the check for 0.
    rig.Run(5.0);
    rig.ads.rewarded.WaitForReports();

    // A default thread id stands for no thread, so this proves the handler ran at all; the next
    // check proves it ran elsewhere.
    EXPECT_NE(raisedOn, std::thread::id());
    EXPECT_NE(raisedOn, std::this_thread::get_id());
    EXPECT_EQ(gold, 0) << "raised on the worker, not yet carried over";
    rig.Run(Frame);
    EXPECT_EQ(gold, 300);
}

TEST(LocalRewardedAdNetwork, ADestroyedAdRaisesNothingMore)
{
    Rig rig;
    rig.ads.rewarded.script.reportThread = ReportThread::Worker;
    auto ad = rig.ads.rewarded.CreateRewardedAd("unit");
    AdEvents events;
    events.Watch(*ad);
    ad->LoadAd({});
    rig.Run(0.5);
    rig.ads.rewarded.WaitForReports();
    ad->Show();
    rig.Run(2.0);
    rig.ads.rewarded.WaitForReports();   // "opening" has left the worker ...
    rig.Run(Frame);                      // ... and reached the game
    ad.reset();   // the game replaces the object while its video plays
    EXPECT_FALSE(rig.ads.overlay.IsOpen());
    // Brings the time since Show to 6.125 s, past the point where a video still playing would have
    // given its reward.
    rig.Run(4.0);
    rig.ads.rewarded.WaitForReports();
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the braces.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"loaded", "opening"}));
}

// Records every report of the placement network's three listener roles, in order.
class Listener final : public PlacementInitListener, public PlacementLoadListener, public PlacementShowListener {
public:
    // One list serves all three roles, so a test can check the order between, say, an
    // initialisation report and a load report.
    std::vector<std::string> seen;

    void OnInitializationComplete() override { seen.push_back("initialised"); }
    // The message text is ignored here and in the other failure reports, so tests depend on the
    // error code and not on its wording.
    void OnInitializationFailed(PlacementError e, const std::string&) override
    {
        seen.push_back(std::string("init failed ") + PlacementErrorName(e));
    }
    void OnPlacementLoaded(const std::string& id) override { seen.push_back("loaded " + id); }
    void OnPlacementFailedToLoad(const std::string& id, PlacementError e, const std::string&) override
    {
        seen.push_back("load failed " + id + " " + PlacementErrorName(e));
    }
    void OnShowFailed(const std::string& id, PlacementError e, const std::string&) override
    {
        seen.push_back("show failed " + id + " " + PlacementErrorName(e));
    }
    void OnShowStarted(const std::string& id) override { seen.push_back("started " + id); }
    void OnShowClicked(const std::string& id) override { seen.push_back("clicked " + id); }
    void OnShowComplete(const std::string& id, ShowCompletion c) override
    {
        seen.push_back("complete " + id + " " + ShowCompletionName(c));
    }
};

TEST(LocalPlacementAdNetwork, LoadSentBeforeInitialisationCompletesAfterIt)
{
    Rig rig;
    auto& network = rig.ads.placements;
    network.script.initialiseSeconds = 1.0;
    Listener listener;
    network.Initialize("4410021", false, &listener);
    network.Load("rewardedVideo", &listener);
    // Seven frames end at 0.875 s. The load alone would be due by now, but it must stay silent
    // until initialisation completes at 1.0 s; the eighth frame then brings both reports,
    // initialisation first.
    rig.Run(0.875);
    EXPECT_TRUE(listener.seen.empty());
    rig.Run(Frame);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"initialised", "loaded rewardedVideo"}));
    // The listener is declared after the rig and so is destroyed before it; removing it here keeps
    // the network from holding a dead pointer.
    network.RemoveListener(&listener);
}

TEST(LocalPlacementAdNetwork, ShowReportsStartClickAndHowItEnded)
{
    struct Case {
        const char* name;
        double watchSeconds;
        // Takes precedence over the watch time: the same 5.0 s that gives Completed gives
        // NotDetermined when this is set.
        bool undetermined;
        const char* completion;
    };
    const Case cases[] = {
        {"watched to the end", 5.0, false, "complete rewardedVideo Completed"},
        {"closed early", 2.5, false, "complete rewardedVideo Skipped"},
        {"network lost track", 5.0, true, "complete rewardedVideo NotDetermined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case restarts the rotation of promoted games, so the first show is
        // always Promotions[0].
        Rig rig;
        auto& network = rig.ads.placements;
        network.script.undeterminedCompletion = c.undetermined;
        Listener listener;
        network.Initialize("4410021", true, &listener);
        network.Load("rewardedVideo", &listener);
        // Four frames cover both the initialisation and the load under the default script; their
        // reports are then cleared so that only the show's remain.
        rig.Run(0.5);
        listener.seen.clear();
        std::vector<std::string> drawn;   // what the front end is told
        rig.ads.overlay.onOpened.Add([&](const PromoOverlay& o) { drawn.push_back("open " + o.PromotedPackageId()); });
        rig.ads.overlay.onClosed.Add([&](const PromoOverlay& o) {
            drawn.push_back("closed at " + std::to_string(o.ElapsedSeconds()));
        });

        network.Show("rewardedVideo", &listener);
        rig.ads.overlay.Click();
        rig.Run(c.watchSeconds);
        rig.ads.overlay.Close();
        rig.Run(Frame);
        EXPECT_EQ(listener.seen, (std::vector<std::string>{"started rewardedVideo", "clicked rewardedVideo", c.completion}));
        // The overlay's clock counts the same exact frames, so the texts match to the last digit:
        // 2.5 s gives "closed at 2.500000" on both sides.
        EXPECT_EQ(drawn, (std::vector<std::string>{"open " + Promotions[0], "closed at " + std::to_string(c.watchSeconds)}));

        network.Show("rewardedVideo", &listener);   // a local video stays loaded; the next game is promoted
        EXPECT_EQ(rig.ads.overlay.PromotedPackageId(), Promotions[1]);
        rig.ads.overlay.Close();
        network.RemoveListener(&listener);
    }
}

TEST(LocalPlacementAdNetwork, ShowFailsForEachScriptedOrRealReason)
{
    struct Case {
        const char* name;
        bool initialise;
        bool failInitialisation;
        bool failShows;
        bool load;
        bool otherVideoOpen;
        const char* report;
    };
    const Case cases[] = {
        {"before initialisation", false, false, false, false, false, "show failed rewardedVideo NotInitialized"},
        {"initialisation failed", true, true, false, false, false, "show failed rewardedVideo NotInitialized"},
        {"not loaded", true, false, false, false, false, "show failed rewardedVideo NotReady"},
        {"scripted playback failure", true, false, true, true, false, "show failed rewardedVideo PlaybackFailed"},
        {"the other network's video is open", true, false, false, true, true, "show failed rewardedVideo AlreadyShowing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto& network = rig.ads.placements;
        network.script.failInitialisation = c.failInitialisation;
        network.script.failShows = c.failShows;
        Listener listener;
        if (c.initialise) network.Initialize("4410021", false, &listener);
        if (c.load) network.Load("rewardedVideo", &listener);
        // Both networks share one overlay. This ad is loaded in every case but shown only in the
        // last, where it occupies the overlay and blocks the placement's video.
        auto other = rig.ads.rewarded.CreateRewardedAd("unit");
        other->LoadAd({});
        rig.Run(0.5);
        if (c.otherVideoOpen) other->Show();
        listener.seen.clear();

        network.Show("rewardedVideo", &listener);
        rig.Run(Frame);
        // Comparing the whole list also proves that a failed show reports neither a start nor a
        // completion.
        EXPECT_EQ(listener.seen, std::vector<std::string>{c.report});
        network.RemoveListener(&listener);
    }
}

TEST(LocalPlacementAdNetwork, InitialisationAndLoadFailuresAreReported)
{
    Rig rig;
    auto& network = rig.ads.placements;
    Listener listener;
    network.Initialize("", false, &listener);
    // A load sent while initialisation is pending is not left hanging: when initialisation fails,
    // the load fails too, and is reported after it.
    network.Load("rewardedVideo", &listener);
    rig.Run(0.5);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"init failed InvalidArgument",
                                                       "load failed rewardedVideo InitializationFailed"}));
    network.RemoveListener(&listener);

    Rig fresh;
    fresh.ads.placements.script.hasFill = false;
    Listener second;
    fresh.ads.placements.Initialize("4410021", false, &second);
    fresh.ads.placements.Load("rewardedVideo", &second);
    fresh.Run(0.5);
    EXPECT_EQ(second.seen, (std::vector<std::string>{"initialised", "load failed rewardedVideo NoFill"}));
    fresh.ads.placements.RemoveListener(&second);
}

TEST(LocalPlacementAdNetwork, ARemovedListenerHearsNothingMore)
{
    Rig rig;
    auto& network = rig.ads.placements;
    network.script.reportThread = ReportThread::Worker;
    auto listener = std::make_unique<Listener>();
    network.Initialize("4410021", false, listener.get());
    network.Load("rewardedVideo", listener.get());
    rig.Run(0.5);
    network.WaitForReports();
    network.Show("rewardedVideo", listener.get());
    // Gives the network another load to report, so the listener is removed with work for it
    // outstanding.
    network.Load("rewardedVideo", listener.get());
    // Must come before the listener is freed: once this returns, the worker may no longer call it.
    network.RemoveListener(listener.get());
    listener.reset();   // a use after this would be caught by the address sanitizer

    // Plays the video through and closes it, passing the moments at which the removed listener
    // would have been called.
    rig.Run(5.0);
    rig.ads.overlay.Close();
    rig.Run(Frame);
    network.WaitForReports();
}

} // namespace
} // namespace gw
