#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "links/LinkConfig.h"
#include "links/PanelNewGame.h"
#include "links/PnlTRX.h"
#include "links/StoreCard.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/core/Log.h"
#include "powers/PanelAlphaCode.h"

using namespace gw;
using namespace gw::testing;

namespace {

std::string Sibling(int number)
{
    return std::string(config::SiblingPackageIds[static_cast<std::size_t>(number - 1)]);
}

std::vector<Ref<Button>> SiblingButtons(const CanvasUI& ui)
{
    return {ui.btSiblingGame1, ui.btSiblingGame2, ui.btSiblingGame3,
            ui.btSiblingGame4, ui.btSiblingGame5, ui.btSiblingGame6};
}

} // namespace

TEST(SiblingGames, StartUpShowsTheButtonsOfTheGamesNotInstalled)
{
    struct Case {
        const char* name;
        std::vector<int> installed;
        bool showMyAds;
        bool reachable;
        std::vector<bool> visible;
    };
    const Case cases[] = {
        {"games 2 and 4 installed", {2, 4}, true, true, {true, false, true, false, true, true}},
        {"all six installed", {1, 2, 3, 4, 5, 6}, true, true, {false, false, false, false, false, false}},
        {"own ads switched off", {}, false, true, {false, false, false, false, false, false}},
        {"package manager unreachable", {}, true, false, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture f;
        for (int game : c.installed) f.system.packages.installed.insert(Sibling(game));
        f.system.packageManagerReachable = c.reachable;
        f.ui->isShowMyAds = c.showMyAds;
        LogCapture log;
        f.Start();
        const std::vector<Ref<Button>> buttons = SiblingButtons(*f.ui);
        for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(Shown(buttons[i]), c.visible[i]) << "game " << i + 1;
        EXPECT_EQ(log.Contains(LogLevel::Error, "unreachable"), !c.reachable);
    }
}

TEST(SiblingGames, ATapLooksThePackageUpAfresh)
{
    BattleFixture f;
    f.Start();
    f.system.packages.installed.insert(Sibling(3));   // installed after start-up
    BattleFixture::Click(f.ui->btSiblingGame3);
    EXPECT_EQ(f.system.packages.started, (std::vector<std::string>{Sibling(3)}));
    BattleFixture::Click(f.ui->btSiblingGame6);
    EXPECT_EQ(f.system.openedUrls, (std::vector<std::string>{std::string(config::StorePagePrefix) + Sibling(6)}));
}

// A card offers one game, and only when it is known to be missing: it never shows the emblem of a
// game the player has, nor a blank badge.
TEST(StoreCards, ShowTheirGameOnlyWhileItIsKnownNotToBeInstalled)
{
    struct Case {
        const char* name;
        int game;
        std::vector<int> installed;
        bool showMyAds;
        bool reachable;
        bool shown;
    };
    const Case cases[] = {
        {"not installed", 5, {2}, true, true, true},
        {"installed", 5, {5}, true, true, false},
        {"own ads switched off", 5, {}, false, true, false},
        {"package manager unreachable", 5, {}, true, false, false},
        {"no such game", 7, {}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture f;
        for (int game : c.installed) f.system.packages.installed.insert(Sibling(game));
        f.system.packageManagerReachable = c.reachable;
        f.ui->isShowMyAds = c.showMyAds;
        GameObject& card = f.scene.CreateObject("card");
        auto& store = card.AddComponent<StoreCard>();
        store.canvasUI = Ref<CanvasUI>(*f.ui);
        store.siblingGame = c.game;
        store.emblem = Ref<Image>(f.scene.CreateObject("emblem", &card).AddComponent<Image>());
        store.name = Ref<Text>(f.scene.CreateObject("name", &card).AddComponent<Text>());
        f.Start();
        EXPECT_EQ(Shown(&card), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(store.name->text, "Frostmarch");
        EXPECT_EQ(store.emblem->sprite.texture, "sprites/sibling_5.png");
        store.OnClick();
        EXPECT_EQ(f.system.openedUrls, (std::vector<std::string>{std::string(config::StorePagePrefix) + Sibling(5)}));
        f.system.packages.installed.insert(Sibling(5));   // installed meanwhile: a tap starts it
        store.OnClick();
        EXPECT_EQ(f.system.packages.started, (std::vector<std::string>{Sibling(5)}));
    }
}

TEST(Links, ShareTextIsSixLinesWithoutATrailingBreak)
{
    BattleFixture f;
    f.Start();
    BattleFixture::Click(f.ui->btShare);
    ASSERT_EQ(f.system.shared.size(), 1u);
    EXPECT_EQ(f.system.shared[0], "Blog\n" + std::string(config::BlogPage) + "\nAndroid\n" +
                                      std::string(config::GameStorePage) + "\nIOS\n" +
                                      std::string(config::OtherPlatformStorePage));
}

TEST(Links, PanelsOpenTheirPagesAndCopyTheirLines)
{
    BattleFixture f;
    f.Start();
    PnlTRX& promotion = *f.ui->pnlTRX.Get();
    f.ui->OnClickTRX();
    EXPECT_TRUE(promotion.gameObject().ActiveSelf());
    promotion.OnClickCopy();   // both labels empty
    EXPECT_EQ(f.system.clipboard, "\n");
    promotion.OnClickGoToSite();
    promotion.OnClickCancel();
    EXPECT_FALSE(promotion.gameObject().ActiveSelf());

    PanelNewGame& newGame = *f.scene.FindObjectOfType<PanelNewGame>(true);
    f.system.packages.installed.insert(newGame.packagename);
    newGame.Show();
    newGame.OnClickInstall();   // the store page, although the game is installed
    EXPECT_FALSE(newGame.gameObject().ActiveSelf());
    EXPECT_TRUE(f.system.packages.started.empty());

    f.ui->MoreGames();
    f.ui->PrivacyPolicy();
    EXPECT_EQ(f.system.openedUrls,
              (std::vector<std::string>{std::string(config::PromotedSite),
                                        std::string(config::StorePagePrefix) + newGame.packagename,
                                        std::string(config::DeveloperPage), std::string(config::PrivacyPage)}));
}

TEST(Links, TheRateUsPromptFadesInAndLeadsToTheStorePage)
{
    BattleFixture f;
    GameObject& prompt = *f.ui->pnlRateUs.Get();
    CanvasGroup& group = prompt.AddComponent<CanvasGroup>();
    prompt.AddComponent<PanelAlphaCode>();
    f.Start();
    group.SetAlpha(1);
    f.ui->OnClickRateUs();
    EXPECT_TRUE(prompt.ActiveSelf());
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    f.Run(3);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    f.ui->OnClickRateUsOK();
    EXPECT_FALSE(prompt.ActiveSelf());
    EXPECT_EQ(f.system.openedUrls, (std::vector<std::string>{std::string(config::GameStorePage)}));
    f.ui->OnClickRateUs();
    f.ui->OnClickLater();
    EXPECT_FALSE(prompt.ActiveSelf());
}
