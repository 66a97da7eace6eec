// The game's dialogs and the buttons that cannot do what they offer, drawn by the game itself: every
// prompt and panel as a player meets it, and unit buttons the gold does not pay for. The images
// stay in the build folder (render-images/dialogs) for people to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameShots.h"
#include "support/ScratchFolder.h"

namespace {

using gw::testing::Picture;
using gw::testing::Shoot;

// Mean spread between the strongest and the weakest channel over a box: a dimmed button, darker
// and partly see-through over the bright field, loses its colour more than its light.
double Colourfulness(const Picture& picture, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = picture.At(x, y);
            sum += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        }
    }
    return sum / ((x1 - x0) * (y1 - y0));
}

// The white of a price under a button, which a dimmed button's label loses whatever the field.
int WhitePixels(const Picture& picture, int x0, int y0, int x1, int y1)
{
    int white = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = picture.At(x, y);
            white += std::min({p[0], p[1], p[2]}) > 220 ? 1 : 0;
        }
    }
    return white;
}

// Level 3 starts with 330 gold; two heavy warriors on the meadow leave 130: the heavy warrior
// (100) and the archer (120) are paid for, the cavalry (150) and the elf (160) are not.
TEST(DialogShot, UnitButtonsDimWhileTheGoldIsShortOfTheirPrice)
{
    const Picture paid = Shoot("dialogs", "unit-buttons-lit", "--level 2 --frames 40");
    const Picture spent = Shoot("dialogs", "unit-buttons-dimmed", "--level 2 --frames 40 --click 5:620,365 --click 10:660,365");
    ASSERT_FALSE(paid.Empty());
    ASSERT_FALSE(spent.Empty());
    // The unit buttons along the bottom (window pixels), by their centres.
    struct Case {
        int centreX;
        bool dimmed;
    };
    for (const Case c : {Case{565, false}, Case{715, true}, Case{865, true}}) {
        SCOPED_TRACE(c.centreX);
        const double before = Colourfulness(paid, c.centreX - 40, 585, c.centreX + 40, 660);
        const double after = Colourfulness(spent, c.centreX - 40, 585, c.centreX + 40, 660);
        const int priceBefore = WhitePixels(paid, c.centreX - 35, 684, c.centreX + 35, 712);
        const int priceAfter = WhitePixels(spent, c.centreX - 35, 684, c.centreX + 35, 712);
        ASSERT_GT(priceBefore, 40) << "no price under the button";
        if (c.dimmed) {
            // Over a bright green meadow the grass showing through keeps a green icon colourful,
            // so the icon need only not look livelier; its price fades all the same.
            EXPECT_LT(after, before) << "a button the gold does not pay for looks alive";
            EXPECT_LT(priceAfter, priceBefore / 4) << "the price of a button the gold does not pay for stays bright";
        } else {
            EXPECT_GT(after, before * 0.95) << "a button the gold pays for looks dead";
            EXPECT_GT(priceAfter, priceBefore * 4 / 5) << "the price of a button the gold pays for fades";
        }
    }
}

// Mean difference of the channels over a box (window pixels) between two pictures of one size.
double Difference(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int k = 0; k < 3; ++k) sum += std::abs(static_cast<int>(a.At(x, y)[k]) - static_cast<int>(b.At(x, y)[k]));
        }
    }
    return sum / ((x1 - x0) * (y1 - y0) * 3);
}

// Window points of the level menu (1280 x 720): its links at the bottom left.
constexpr const char* RateUs = "120,507";
constexpr const char* Partner = "120,620";
constexpr const char* Privacy = "120,675";

// Each dialog as the player opens it, over the level menu; each must change the middle of the
// screen. A panel the game opens only deep into play is shown by name.
TEST(DialogShot, EveryDialogIsDrawnOverTheLevelMenu)
{
    const Picture menu = Shoot("dialogs", "level-menu", "--frames 20");
    ASSERT_FALSE(menu.Empty());
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"quit-prompt", "--frames 20 --key 10:escape"},
        {"partner", std::string("--frames 20 --click 5:") + Partner},
        {"rate-us", std::string("--frames 40 --click 5:") + RateUs},
        {"new-game", "--frames 20 --show ui/pnlNewGame"},
        {"house-ad", "--frames 20 --show ui/pnlAd"},
        {"lost-result", "--frames 20 --show ui/pnlLostResult"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture shot = Shoot("dialogs", c.name, c.arguments);
        ASSERT_FALSE(shot.Empty());
        EXPECT_GT(Difference(shot, menu, 440, 240, 840, 480), 40) << "no dialog in the middle of the screen";
    }
}

// Escape over the partner panel opens the quit prompt: it must be the prompt that shows, in front.
TEST(DialogShot, TheQuitPromptIsDrawnOverThePanelItOpenedFrom)
{
    const Picture partner = Shoot("dialogs", "partner-alone", std::string("--frames 20 --click 5:") + Partner);
    const Picture quit = Shoot("dialogs", "quit-alone", "--frames 20 --key 10:escape");
    const Picture both = Shoot("dialogs", "quit-prompt-over-partner",
                               std::string("--frames 20 --click 5:") + Partner + " --key 10:escape");
    ASSERT_FALSE(partner.Empty() || quit.Empty() || both.Empty());
    // The prompt's title and buttons, on its opaque parchment.
    EXPECT_LT(Difference(both, quit, 420, 240, 860, 470), 4) << "the quit prompt is not in front";
    EXPECT_GT(Difference(both, partner, 420, 240, 860, 470), 20) << "the partner panel is still in front";
}

// A link that cannot be opened says so, with its address, over the menu. The opener stands in for
// xdg-open and fails, so no browser starts on the test machine.
TEST(DialogShot, ALinkThatCannotBeOpenedIsToldOnScreen)
{
    const std::filesystem::path bin = gw::test::ScratchFolder("failing-opener");
    {
        std::ofstream opener(bin / "xdg-open");
        opener << "#!/bin/sh\nexit 3\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string environment = "PATH='" + bin.string() + "':\"$PATH\"";
    const Picture menu = Shoot("dialogs", "menu-before-the-link", "--frames 20", environment);
    const Picture told = Shoot("dialogs", "link-not-opened", std::string("--frames 20 --click 5:") + Privacy, environment);
    ASSERT_FALSE(menu.Empty() || told.Empty());
    // The notice's band above the bottom row.
    EXPECT_GT(Difference(told, menu, 400, 510, 880, 580), 20) << "nothing on screen tells the player";
}

// The promotional video over a battle (its name and emblem are checked in the overlays' tests).
TEST(DialogShot, ThePromotionalVideoIsKeptForPeopleToLookAt)
{
    const Picture video = Shoot("dialogs", "promotional-video", "--level -1 --frames 80 --click 45:68,144");
    ASSERT_FALSE(video.Empty());
}

} // namespace
