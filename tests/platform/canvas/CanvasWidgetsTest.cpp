/*
 * Checks how buttons, groups, bars and dials look, and how the events behind clicks behave.
 * Appearance is read from the canvas's draw list, whose items carry a graphic with the group alpha
 * and dimming that apply to it, so state set on a parent is seen through its effect on what is
 * drawn. Behaviour is checked by counting or recording the calls that listeners get.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/Text.h"
#include "platform/core/Event.h"

namespace gw {
namespace {

using test::UiFixture;

// Finds the graphic by address and returns its alpha after the group alpha has been applied.
float DrawnAlpha(const Canvas& canvas, const Graphic& graphic)
{
    for (const Canvas::DrawItem& item : canvas.DrawList()) {
        if (item.graphic == &graphic) return item.graphic->DrawColor(item.groupAlpha).a;
    }
    // Records a failure without leaving the function, since the fatal assertions cannot be used
    // where a value is returned. No real alpha equals -1, so the caller's comparison fails too.
    ADD_FAILURE() << "graphic not drawn";
    return -1;
}

// Reads the flag the canvas worked out for this graphic. A graphic that is not in the list fails
// the test, so the false returned then cannot pass for "not dimmed".
bool DrawnDimmed(const Canvas& canvas, const Graphic& graphic)
{
    for (const Canvas::DrawItem& item : canvas.DrawList()) {
        if (item.graphic == &graphic) return item.dimmed;
    }
    ADD_FAILURE() << "graphic not drawn";
    return false;
}

// Why a button looks dead, and what of the screen dims with it.
TEST(Button, DrawsDimmedWithItsLabelWhenItCannotClick)
{
    struct Case {
        const char* why;
        bool interactable;
        bool groupInteractable;
        bool looksUnavailable;
        bool dimmed;
    };
    // Any one of the three reasons is enough to dim. The last row differs in kind: the button may
    // still click and only looks unavailable.
    const Case cases[] = {
        {"alive", true, true, false, false},
        {"its own flag off (a revive already used)", false, true, false, true},
        {"its panel fading (group not interactable)", true, false, false, true},
        {"marked unavailable (gold short of the price)", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        UiFixture ui;
        GameObject& panel = ui.Panel("pnlLostResult", {300, 200, 600, 300});
        // The group sits on the panel, above both the button and the image beside it.
        panel.AddComponent<CanvasGroup>().interactable = c.groupInteractable;
        Button& button = ui.MakeButton("btRevive", {20, 20, 200, 80}, &panel);
        button.interactable = c.interactable;
        button.looksUnavailable = c.looksUnavailable;
        auto& label = ui.Element("label", {0, 0, 200, 80}, &button.gameObject()).AddComponent<Text>();
        // A sibling under the same group. It shows that dimming follows the button's branch and
        // does not spread to everything the group covers.
        Image& beside = *ui.Panel("beside", {300, 20, 200, 80}, &panel).GetComponent<Image>();

        EXPECT_EQ(DrawnDimmed(*ui.canvas, *button.gameObject().GetComponent<Image>()), c.dimmed);
        EXPECT_EQ(DrawnDimmed(*ui.canvas, label), c.dimmed);
        // The panel and what is not under the button keep their colours.
        EXPECT_FALSE(DrawnDimmed(*ui.canvas, *panel.GetComponent<Image>()));
        EXPECT_FALSE(DrawnDimmed(*ui.canvas, beside));
        // Dimming has to lower both the red and the alpha of the label's own colour; with the flag
        // off neither may drop, or the comparison would not be false.
        const Color drawn = label.DrawColor(1, c.dimmed);
        EXPECT_EQ(drawn.r < label.color.r && drawn.a < label.color.a, c.dimmed);
    }
}

TEST(Button, MarkedUnavailableStillClicks)
{
    UiFixture ui;
    Button& button = ui.MakeButton("btCavalry", {0, 0, 100, 100});
    // Changes the look only. Clicking depends on the interactable flags, which are left alone
    // here.
    button.looksUnavailable = true;
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    ui.Press({50, 50});
    ui.Release({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST(Button, DisabledButtonDoesNotDim)
{
    // A switched-off control is not a dead one on screen: only a live handler dims its branch.
    UiFixture ui;
    Button& button = ui.MakeButton("btHome", {0, 0, 100, 100});
    button.interactable = false;
    button.SetEnabled(false);
    EXPECT_FALSE(DrawnDimmed(*ui.canvas, *button.gameObject().GetComponent<Image>()));
}

TEST(CanvasGroup, AlphaMultipliesDownTheHierarchy)
{
    UiFixture ui;
    GameObject& screen = ui.Element("rateUs", {0, 0, 1280, 720});
    screen.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& dialog = ui.Panel("dialog", {300, 200, 600, 300}, &screen);
    dialog.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // A second group on the same object. Being disabled it must add nothing; if it counted, the
    // dialog would be drawn at 0.025 and not 0.25.
    auto& ignored = dialog.AddComponent<CanvasGroup>();
    ignored.SetAlpha(0.1f);
    ignored.SetEnabled(false);
    auto& star = ui.Panel("star", {10, 10, 50, 50}, &dialog).AddComponent<Text>();
    star.color = Color(1, 1, 0, 0.8f);
    auto& outside = *ui.Panel("outside", {0, 0, 10, 10}).GetComponent<Image>();

    // The groups on the screen and the dialog each give a half and the star's colour 0.8, so 0.2
    // is drawn.
    EXPECT_FLOAT_EQ(DrawnAlpha(*ui.canvas, star), 0.5f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(DrawnAlpha(*ui.canvas, *dialog.GetComponent<Image>()), 0.25f);
    // Lies directly under the root, outside both groups, so it keeps its full alpha.
    EXPECT_FLOAT_EQ(DrawnAlpha(*ui.canvas, outside), 1.0f);
}

TEST(CanvasGroup, AlphaStaysWithinZeroAndOne)
{
    CanvasGroup group;
    // The rate-us fade adds 0.05 per frame for as long as alpha is at most 1.
    group.SetAlpha(0);
    // About 20 steps reach 1. Alpha is clamped there, so the test for at most 1 never turns false
    // and only the frame count ends the loop.
    for (int frame = 0; frame < 25 && group.Alpha() <= 1; ++frame) group.SetAlpha(group.Alpha() + 0.05f);
    EXPECT_EQ(group.Alpha(), 1.0f);
    group.SetAlpha(-0.3f);
    EXPECT_EQ(group.Alpha(), 0.0f);
}

TEST(Canvas, DrawsInHierarchyOrderSkippingWhatIsOff)
{
    UiFixture ui;
    GameObject& game = ui.Panel("pnlGame", {0, 0, 1280, 720});
    ui.Panel("txtGold", {10, 10, 100, 40}, &game);
    GameObject& bar = ui.Panel("bar", {0, 0, 1280, 100}, &game);
    ui.Panel("btArrow", {0, 0, 100, 100}, &bar);
    // Two ways of being off: this one hides the whole object, the next disables only its image.
    // Neither may appear in the list.
    ui.Panel("btHorn", {200, 0, 100, 100}, &bar).SetActive(false);
    ui.Panel("btFire", {300, 0, 100, 100}, &bar).GetComponent<Image>()->SetEnabled(false);
    ui.Panel("pnlLevel", {0, 0, 1280, 720});

    std::vector<std::string> names;
    for (const Canvas::DrawItem& item : ui.canvas->DrawList()) names.push_back(item.graphic->gameObject().name);
    // Each parent comes before its children and a whole branch before the next sibling, so
    // pnlLevel is last and covers all of pnlGame.
    EXPECT_EQ(names, (std::vector<std::string>{"pnlGame", "txtGold", "bar", "btArrow", "pnlLevel"}));
}

TEST(Button, CopyKeepsItsValuesButNotItsListeners)
{
    UiFixture ui;
    Button& original = ui.MakeButton("template", {0, 0, 100, 100});
    original.interactable = false;
    original.pressedTint = Color(0.5f, 0.5f, 0.5f, 1);
    int originalClicks = 0;
    original.onClick.Add([&originalClicks] { ++originalClicks; });

    Button& copy = ui.scene.Instantiate(original, ui.root);
    EXPECT_FALSE(copy.interactable);
    EXPECT_EQ(copy.pressedTint, original.pressedTint);
    // The reference is redirected within the copy. Were it still the original's image, pressing
    // the copy would tint the wrong button.
    EXPECT_EQ(copy.targetGraphic.Get(), copy.GetComponent<Image>()) << "points at its own image";
    EXPECT_EQ(copy.onClick.ListenerCount(), 0u);

    // The copy took over the false flag and could not click without this.
    copy.interactable = true;
    int copyClicks = 0;
    copy.onClick.Add([&copyClicks] { ++copyClicks; });
    ui.Tap({50, 50});   // the copy sits on top of the original
    EXPECT_EQ(copyClicks, 1);
    // Had the copy brought the listener along, its click would have raised this count.
    EXPECT_EQ(originalClicks, 0);
}

TEST(Event, HandlersMayChangeTheListWhileItIsRaised)
{
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture the ids by reference. The values are filled in
    // as Add returns, before the first raise reads them.
    ListenerId second = 0, third = 0;
    ListenerId first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // Relies on third being registered after this handler, so that its turn has not yet come.
        event.Remove(third);                                      // not yet called: skipped
        event.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });   // next raise
    });
    second = event.Add([&](int v) {
        calls.push_back("second " + std::to_string(v));
        // The handler removes itself while it is running, so what it captured must stay alive
        // until it returns. The line after this one proves that by using it.
        event.Remove(second);                                     // itself: finishes this call
        calls.push_back("second still running");
    });
    third = event.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second still running"}));
    calls.clear();
    // Without this, the second raise would call first again and add another late handler. Second
    // and third are already gone, so only the late one from the first raise is left.
    event.Remove(first);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    // A null handler is not registered and gets id 0, the same value the ids above start from.
    EXPECT_EQ(event.Add(nullptr), 0u);
}

TEST(Widgets, FillShowsTheValueClamped)
{
    struct Case {
        const char* name;
        float value, maximum;
        float fill;
    };
    // The fill is value / maximum held between 0 and 1: 250 / 500 gives 0.5, and 900 / 500 = 1.8
    // becomes 1. A maximum of zero shows an empty bar and not the result of a division by zero.
    const Case bars[] = {
        {"full", 500, 500, 1},
        {"half", 250, 500, 0.5f},
        {"energy below zero", -40, 500, 0},
        {"over the maximum", 900, 500, 1},
        {"no maximum yet", 100, 0, 0},
    };
    UiFixture ui;
    // Panel has already added one Image; this second one on the same object is what the bar fills
    // and the checks read.
    auto& barImage = ui.Panel("fill", {0, 0, 200, 20}).AddComponent<Image>();
    auto& bar = ui.root->AddComponent<HealthBar>();
    bar.fill = barImage;
    // One bar goes through all the rows, so each row also has to replace what the previous one
    // left behind.
    for (const Case& c : bars) {
        SCOPED_TRACE(c.name);
        bar.SetMaxValue(c.maximum);
        bar.SetValue(c.value);
        EXPECT_FLOAT_EQ(barImage.fillAmount, c.fill);
        EXPECT_EQ(bar.Value(), c.value) << "the bar keeps the value it was given";
    }

    const Case dials[] = {{"empty", 0, 100, 0}, {"a third", 33, 100, 0.33f}, {"over", 140, 100, 1}, {"under", -5, 100, 0}};
    auto& dialImage = ui.Panel("dial", {0, 0, 80, 80}).AddComponent<Image>();
    auto& dial = ui.root->AddComponent<RadialDial>();
    dial.fill = dialImage;
    for (const Case& c : dials) {
        SCOPED_TRACE(c.name);
        // The dial is given only a value, read as a share of 100: 33 fills 0.33, while 140 and -5
        // stop at the ends.
        dial.SetValue(c.value);
        EXPECT_FLOAT_EQ(dialImage.fillAmount, c.fill);
    }
}

} // namespace
} // namespace gw
