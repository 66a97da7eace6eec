/*
 * Runs the rewarded-video service inside a battle scene and checks which network it picks, when it
 * reloads and when a reward changes the game. The scripted networks record what they are asked and
 * never report a load, a reward or a close themselves: a test sets the ad's state, invokes its
 * events or calls the service's listener methods. Such reports are queued, so a frame has to run
 * between a report and its effect. The house ad and revive tests use the plain battle fixture,
 * whose local networks play a video in an overlay.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/AdConfig.h"
#include "ads/PanelAd.h"
#include "ads/RewardedVideoService.h"
#include "battle/BattleFixture.h"
#include "links/LinkConfig.h"

using namespace gw;
using namespace gw::testing;

namespace {

// A first network whose one ad object the test drives by hand.
class ScriptedAd final : public RewardedAd {
public:
    explicit ScriptedAd(std::string unit) : unitId(std::move(unit)) {}
    const std::string& AdUnitId() const override { return unitId; }
    void LoadAd(const AdRequest& request) override { keywords = request.keywords; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
    std::string unitId;
    std::vector<std::string> keywords;
    bool loaded = false;
    int shows = 0;
};

class ScriptedFirstNetwork final : public RewardedAdNetwork {
public:
    // Calls back before returning, so a start-up that waits for the network to be ready needs no
    // extra frame in these tests.
    void Initialize(std::function<void()> ready) override
    {
        initialised = true;
        if (ready) ready();   // a network calls it: an empty one would throw
        readyCallable = static_cast<bool>(ready);
    }
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unit) override
    {
        auto ad = std::make_unique<ScriptedAd>(unit);
        // Borrowed: the caller owns the ad, so the pointer is good only while the caller keeps
        // that ad.
        latest = ad.get();
        ++created;
        return ad;
    }
    ScriptedAd* latest = nullptr;
    int created = 0;
    bool initialised = false;
    bool readyCallable = false;
};

class ScriptedSecondNetwork final : public PlacementAdNetwork {
public:
    // The listeners are ignored here and below. Tests play the network's part by calling
    // OnPlacementLoaded and OnShowComplete on the service.
    void Initialize(const std::string& id, bool, PlacementInitListener*) override { gameId = id; }
    void Load(const std::string& id, PlacementLoadListener*) override { loads.push_back(id); }
    void Show(const std::string& id, PlacementShowListener*) override { shows.push_back(id); }
    std::string gameId;
    std::vector<std::string> loads;
    std::vector<std::string> shows;

protected:
    void ForgetListenerObject(const void*) override {}
};

// A base of Videos rather than its members: members are destroyed before any base, while bases go
// in reverse order, so the networks, listed first, are still there when the fixture's scene is
// torn down.
struct ScriptedNetworks {
    ScriptedFirstNetwork first;
    ScriptedSecondNetwork second;
};

// The battle scene with both networks replaced by scripted ones, which outlive the scene.
struct Videos : ScriptedNetworks, BattleFixture {
    Videos()
    {
        // Registered before Start(), because the service initialises its networks and asks for the
        // first videos during start-up.
        scene.services.Set<RewardedAdNetwork>(&first);
        scene.services.Set<PlacementAdNetwork>(&second);
    }
    RewardedVideoService& Service() { return *ui->rewardedVideoManager.Get(); }
    void Frame() { Run(0.125); }
};

} // namespace

TEST(RewardedVideo, StartUpInitialisesBothNetworksAndLoads)
{
    Videos v;
    v.Start();
    EXPECT_TRUE(v.first.initialised);
    EXPECT_TRUE(v.first.readyCallable);
    EXPECT_EQ(v.second.gameId, std::string(config::SecondNetworkGameId));
    // The scripted network never reports that its initialisation is complete, so this one load is
    // requested without waiting for that report.
    EXPECT_EQ(v.second.loads, (std::vector<std::string>{std::string(config::RewardedPlacementId)}));
    // Stops the test here on failure, as the next lines read through the pointer.
    ASSERT_NE(v.first.latest, nullptr);
    EXPECT_EQ(v.first.latest->unitId, std::string(config::RewardedAdUnitIds[0]));
    EXPECT_EQ(v.first.latest->keywords, (std::vector<std::string>{std::string(config::TargetingKeyword)}));
}

TEST(RewardedVideo, TheLanguageAndReadinessChooseTheNetwork)
{
    struct Case {
        const char* name;
        SystemLanguage language;
        bool firstReady, secondReady;
        bool emptyPlacement;
        const char* shown;   // "first", "second" or "house"
    };
    // Chinese in each of its three variants prefers the second network and English the first. When
    // the preferred one is not ready the other is used, and the house ad comes last.
    const Case cases[] = {
        {"Chinese, both ready", SystemLanguage::ChineseTraditional, true, true, false, "second"},
        {"English, both ready", SystemLanguage::English, true, true, false, "first"},
        {"Chinese, only the first", SystemLanguage::Chinese, true, false, false, "first"},
        {"English, only the second", SystemLanguage::English, false, true, false, "second"},
        {"Chinese, empty game id", SystemLanguage::ChineseSimplified, false, true, true, "house"},
        {"nothing ready", SystemLanguage::English, false, false, false, "house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Videos v;
        v.system.language = c.language;
        // Emptied before start-up. The load report below still names the configured placement, yet
        // the second network must not be chosen, which leaves the house ad.
        if (c.emptyPlacement) v.ui->rewardedVideoManager->placementId.clear();
        v.Start();
        // The first network's readiness is read from the ad itself, the second's arrives as a
        // report and so needs the frame below before ShowVideo can count on it.
        v.first.latest->loaded = c.firstReady;
        if (c.secondReady) v.Service().OnPlacementLoaded(std::string(config::RewardedPlacementId));
        v.Frame();
        v.Service().ShowVideo([] {});
        // No case expects "none", so a request that shows nothing at all fails.
        const std::string shown = v.first.latest->shows ? "first" : !v.second.shows.empty() ? "second"
                                  : Shown(v.Service().panelAd) ? "house" : "none";
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(RewardedVideo, TheVideoButtonGivesExactly300OnceTheRewardIsEarned)
{
    Videos v;
    v.Start();
    v.ui->gameData.maxLevel = 14;
    BattleFixture::Click(v.ui->btLevel1);
    v.first.latest->loaded = true;
    BattleFixture::Click(v.ui->btVideo);
    EXPECT_FALSE(Shown(v.ui->btVideo));
    EXPECT_EQ(v.ui->gold, 250);
    // The network's own amount, 1, plays no part in the sum: 250 + 300 = 550.
    v.first.latest->onUserEarnedReward.Invoke(*v.first.latest, AdReward{"coins", 1});
    EXPECT_EQ(v.ui->gold, 250);   // reports reach the game at the next frame only
    v.Frame();
    EXPECT_EQ(v.ui->gold, 550);
    EXPECT_EQ(v.ui->txtGold->text, "550");
}

TEST(RewardedVideo, AClosedVideoReloadsAndAReplacedAdsReportsReachNoOne)
{
    Videos v;
    v.Start();
    int rewards = 0;
    ScriptedAd* old = v.first.latest;
    old->loaded = true;
    v.Service().ShowVideo([&] { ++rewards; });
    old->onAdClosed.Invoke(*old);   // closed before the reward
    v.Frame();
    EXPECT_EQ(rewards, 0);
    // One ad from start-up and one from the reload after closing.
    EXPECT_EQ(v.first.created, 2);
    EXPECT_NE(v.first.latest, old);
}

TEST(RewardedVideo, ASecondNetworkRewardCountsOnlyWhenCompleted)
{
    Videos v;
    v.Start();
    const std::string placement(config::RewardedPlacementId);
    int rewards = 0;
    v.Service().OnPlacementLoaded(placement);
    v.Frame();
    v.Service().ShowVideo([&] { ++rewards; });
    v.Service().OnShowComplete(placement, ShowCompletion::Skipped);
    v.Frame();
    EXPECT_EQ(rewards, 0);
    // The one load is from start-up. A skipped video leaves the placement marked as loaded, so it
    // can be shown again below without a new report.
    EXPECT_EQ(v.second.loads.size(), 1u);      // no reload
    EXPECT_TRUE(v.Service().isRewardedSecondLoaded);
    // Adding 10 tells the actions apart: the earlier one alone would give 1, and both together 11.
    v.Service().ShowVideo([&] { rewards += 10; });   // only the later action counts
    v.Service().OnShowComplete(placement, ShowCompletion::Completed);
    v.Frame();
    EXPECT_EQ(rewards, 10);
    EXPECT_EQ(v.second.loads.size(), 2u);
}

TEST(RewardedVideo, AReportFromAnotherThreadChangesGoldOnlyAfterTheNextFrame)
{
    Videos v;
    v.Start();
    // Neither network has a video ready here, but the action is still kept for the completion
    // reported below.
    v.Service().ShowVideo([&v] { v.ui->IsReward(); });
    const int before = v.ui->gold;
    std::thread network([&] { v.Service().OnShowComplete(std::string(config::RewardedPlacementId), ShowCompletion::Completed); });
    // Joined before gold is read, so the report has surely been made and the unchanged gold shows
    // that it is waiting for a frame.
    network.join();
    EXPECT_EQ(v.ui->gold, before);
    v.Frame();
    EXPECT_EQ(v.ui->gold, before + 300);
}

TEST(HouseAd, PromotesGameFiveUnlessItIsInstalledAndGameTwoIsNot)
{
    struct Case {
        bool fiveInstalled, twoInstalled;
        int promoted;
        std::size_t index;
    };
    // Promoted is a game number counted from 1, so game 5 is SiblingPackageIds[4]; index is the
    // place in the panel's own picture lists, where game 5 comes first and game 2 second. With
    // both installed the choice falls back to game 5.
    const Case cases[] = {{false, false, 5, 0}, {false, true, 5, 0}, {true, false, 2, 1}, {true, true, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fiveInstalled << c.twoInstalled);
        BattleFixture f;
        f.Start();
        PanelAd& panel = *f.ui->rewardedVideoManager->panelAd.Get();
        if (c.fiveInstalled) f.system.packages.installed.insert(std::string(config::SiblingPackageIds[4]));
        if (c.twoInstalled) f.system.packages.installed.insert(std::string(config::SiblingPackageIds[1]));
        // Drops lookups made so far, so that the count below covers Show() alone.
        f.system.packages.lookups.clear();
        panel.Show();
        EXPECT_EQ(panel.launch, std::string(config::SiblingPackageIds[static_cast<std::size_t>(c.promoted - 1)]));
        EXPECT_EQ(panel.imgIcon->sprite, panel.listIcon[c.index]);
        EXPECT_EQ(panel.img->sprite, panel.listImage[c.index]);
        EXPECT_TRUE(panel.gameObject().ActiveSelf());
        EXPECT_EQ(f.system.packages.lookups.size(), c.fiveInstalled ? 2u : 1u);   // game 2 asked only when 5 is installed
    }
}

TEST(RewardedVideo, ReviveThroughALocalPromotionalVideoEndToEnd)
{
    for (bool watchedToTheEnd : {true, false}) {
        SCOPED_TRACE(watchedToTheEnd ? "watched to the end" : "closed early");
        BattleFixture f;
        f.Start();
        f.ui->gameData.maxLevel = 14;
        BattleFixture::Click(f.ui->btLevel1);
        f.Run(1);   // the local networks load their videos
        // Sets the loss up directly; the frame that follows notices it and opens the lost panel.
        f.ui->castleEnergy = -10;
        f.Run(0.125);
        ASSERT_TRUE(Shown(f.ui->pnlLostResult));
        BattleFixture::Click(f.ui->btRevive);
        EXPECT_FALSE(f.ui->btRevive->interactable);
        ASSERT_TRUE(f.ads.overlay.IsOpen());
        if (!watchedToTheEnd) {
            f.Run(1);
            f.ads.overlay.Close();
        }
        // Time for the video to reach its end. After an early close the same 6 s pass, so a reward
        // that still came late would be caught.
        f.Run(6);
        if (f.ads.overlay.IsOpen()) f.ads.overlay.Close();   // the player closes the finished video
        // One more frame delivers the report made on closing. A full viewing lifts the castle from
        // -10 to 250 and takes the loss back; an early close leaves both as they were.
        f.Run(0.125);
        EXPECT_EQ(f.ui->result, watchedToTheEnd ? EResult::Deafult : EResult::Lost);
        EXPECT_FLOAT_EQ(f.ui->castleEnergy, watchedToTheEnd ? 250 : -10);
        EXPECT_EQ(Shown(f.ui->pnlLostResult), !watchedToTheEnd);
    }
}

TEST(RewardedVideo, ARevivedBattleBehindTheLevelMenuCanBeContinued)
{
    // Escape opens the level menu while the revive video plays: the battle is still lost then, so
    // the menu has no CONTINUE; the reward reopens the battle behind it.
    BattleFixture f;
    f.Start();
    f.ui->gameData.maxLevel = 14;
    BattleFixture::Click(f.ui->btLevel1);
    f.Run(1);
    f.ui->castleEnergy = -10;
    f.Run(0.125);
    BattleFixture::Click(f.ui->btRevive);
    ASSERT_TRUE(f.ads.overlay.IsOpen());
    f.ui->OnClickHome();
    EXPECT_FALSE(Shown(f.ui->btContinue));
    f.Run(6);
    if (f.ads.overlay.IsOpen()) f.ads.overlay.Close();
    f.Run(0.125);
    ASSERT_EQ(f.ui->result, EResult::Deafult);
    // The reward takes back the loss but not the pause: the battle waits behind the open menu,
    // which gains its continue button without being opened again.
    EXPECT_TRUE(f.ui->IsPause());
    ASSERT_TRUE(Shown(f.ui->btContinue));

    BattleFixture::Click(f.ui->btContinue);
    EXPECT_FALSE(f.ui->IsPause());
    EXPECT_FALSE(Shown(f.ui->pnlLevel));
}

TEST(RewardedVideoDeathTest, ANetworkWithoutTheMainThreadQueueIsRefused)
{
    // Reports would run on the networks' threads; the set-up stops before any can arrive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in a child process, which must die with an error output containing the given
    // text. It uses a bare Scene with just the network registered, since the queue must be absent
    // when StartPending() starts the service.
    EXPECT_DEATH(
        {
            ScriptedFirstNetwork network;
            Scene scene;
            scene.services.Set<RewardedAdNetwork>(&network);
            scene.CreateObject("videos").AddComponent<RewardedVideoService>();
            scene.StartPending();
        },
        "MainThreadQueue");
}
