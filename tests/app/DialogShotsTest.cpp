// Buttons that cannot do what they offer, drawn by the game itself: unit buttons the gold does not
// pay for. The images stay in the build folder
// (render-images/dialogs) for people to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "GameShots.h"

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

} // namespace
