/*
 * Checks on a running battle scene that the plate behind the result line shows while that line
 * holds text and hides when a new battle empties it, with the line's own text and colour left
 * alone.
 */
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "battle/ResultBanner.h"
#include "platform/canvas/Text.h"

using namespace gw;
using namespace gw::testing;

TEST(ResultBanner, StandsBehindTheResultLineWhileItSaysSomething)
{
    BattleFixture b;
    GameObject& holder = b.scene.CreateObject("resultBanner", &b.ui->gameObject());
    auto& banner = holder.AddComponent<ResultBanner>();
    GameObject& plate = b.scene.CreateObject("plate", &holder);
    banner.line = b.ui->lblResult;
    banner.plate = plate;
    b.Start();
    EXPECT_FALSE(plate.ActiveSelf()) << "a banner over the field before any result";

    b.ui->ShowMessage("YOU WIN");
    // Read before the banner's next frames run, so that a colour changed by the banner would show
    // below.
    const Color colour = b.ui->lblResult->color;
    b.Run(0.125);
    EXPECT_TRUE(plate.ActiveSelf());
    EXPECT_EQ(b.ui->lblResult->text, "YOU WIN");
    EXPECT_EQ(b.ui->lblResult->color, colour);

    // A new battle empties the line, and the banner goes with it.
    b.ui->gameData.maxLevel = 14;
    b.ClickLevel(0);
    b.Run(0.125);
    EXPECT_FALSE(plate.ActiveSelf());
}
