/*
 * Checks which object a press goes to and what that object hears until the release. The canvas
 * finds the topmost graphic under the point, the press climbs from there to a handler, and that
 * handler alone gets the drags and the release, wherever they happen. The tests cover what may
 * cover a button, when a button clicks, and what happens when the pressed object is switched off
 * or destroyed. The last one compares the canvas's hit test with a slow reference search on random
 * hierarchies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CanvasFixture.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Text.h"
#include "platform/core/Random.h"

namespace gw {
namespace {

using test::PointerRecorder;
using test::UiFixture;

TEST(CanvasRouting, PressTargetAloneGetsDragAndReleaseWherever)
{
    UiFixture ui;
    GameObject& left = ui.Panel("left", {100, 100, 200, 200});
    GameObject& icon = ui.Panel("icon", {20, 20, 50, 50}, &left);   // no handler of its own
    auto& leftHandler = left.AddComponent<PointerRecorder>();
    GameObject& right = ui.Panel("right", {600, 100, 200, 200});
    auto& rightHandler = right.AddComponent<PointerRecorder>();

    ui.Press({130, 130});      // on the icon, which passes it up to its parent's handler
    ui.Move({400, 160});
    ui.Frame();                // held still: no drag
    ui.Move({650, 160});       // over the other panel
    ui.Release({700, 200});

    // Two moves give two drags. The release also shifts the pointer, but that shift arrives inside
    // the up event and not as a third drag.
    EXPECT_EQ(leftHandler.Kinds(), "dDDu");
    EXPECT_TRUE(rightHandler.notes.empty());
    ASSERT_EQ(leftHandler.notes.size(), 4u);
    for (const auto& note : leftHandler.notes) {
        // The pressed object is the graphic that was hit, the icon, although the handler that
        // hears about it sits on the parent.
        EXPECT_EQ(note.event.pressedObject, Ref<GameObject>(icon));
        EXPECT_EQ(note.event.pressPosition, (Vector2{130, 130}));
    }
    const PointerEvent& firstDrag = leftHandler.notes[1].event;
    // The delta counts from the previous position: {400, 160} less the press at {130, 130}.
    EXPECT_EQ(firstDrag.delta, (Vector2{270, 30}));
    const PointerEvent& up = leftHandler.notes[3].event;
    EXPECT_EQ(up.position, (Vector2{700, 200}));
    EXPECT_EQ(up.delta, (Vector2{50, 40}));
    // The event names what lies under the pointer at the release, even though the object there is
    // told nothing.
    EXPECT_EQ(up.currentObject, Ref<GameObject>(right));
    EXPECT_FALSE(up.overPressTarget);

    // Once released, the next press starts afresh where it lands.
    ui.Tap({650, 150});
    EXPECT_EQ(rightHandler.Kinds(), "du");
    // Still the four notes of the first gesture: the finished press leaves no hold on later ones.
    EXPECT_EQ(leftHandler.notes.size(), 4u);
}

TEST(CanvasRouting, TopmostGraphicTakesThePress)
{
    enum class Winner { Nobody, Button, Battlefield };
    enum class Cover { None, Blocks, NotATarget, ImageDisabled, Hidden, GroupLetsThrough, DrawnBelow, Label };
    struct Case {
        const char* name;
        Cover cover;
        Vector2 at;
        Winner winner;
    };
    // The button spans 500 to 700 by 300 to 400 and the cover 450 to 750 by 250 to 450. So {550,
    // 330} is on both, {480, 330} is on the cover only, and {900, 600} is on neither.
    const Case cases[] = {
        {"a covering panel swallows the press", Cover::Blocks, {550, 330}, Winner::Nobody},
        {"a cover that is not a raycast target", Cover::NotATarget, {550, 330}, Winner::Button},
        {"a cover whose image is disabled", Cover::ImageDisabled, {550, 330}, Winner::Button},
        {"a hidden cover", Cover::Hidden, {550, 330}, Winner::Button},
        {"a cover in a group that lets presses through", Cover::GroupLetsThrough, {550, 330}, Winner::Button},
        {"a cover drawn below the button", Cover::DrawnBelow, {550, 330}, Winner::Button},
        {"the button's own label", Cover::Label, {550, 330}, Winner::Button},
        {"beside the button", Cover::None, {900, 600}, Winner::Battlefield},
        {"beside the button but on the cover", Cover::Blocks, {480, 330}, Winner::Nobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        // The battle screen under everything, taking presses the way the battle controller does.
        GameObject& battle = ui.Element("battle", {0, 0, 1280, 720});
        // A fully transparent image still takes presses, so the battlefield catches whatever
        // nothing above it stops.
        battle.AddComponent<Image>().color = Color::Clear();
        auto& battlefield = battle.AddComponent<PointerRecorder>();
        // Siblings draw in the order they are created, so this cover has to be made before the
        // button to lie below it.
        if (c.cover == Cover::DrawnBelow) ui.Panel("cover", {450, 250, 300, 200});
        Button& button = ui.MakeButton("unit", {500, 300, 200, 100});
        int clicks = 0;
        button.onClick.Add([&clicks] { ++clicks; });
        // The label is a child of the button and draws over it. A press there must still end up at
        // the button.
        if (c.cover == Cover::Label) {
            auto& label = ui.Element("label", {10, 10, 180, 80}, &button.gameObject()).AddComponent<Text>();
            label.text = "Archer";
        }
        // The remaining covers are made after the button and so lie on top of it; each variant
        // then switches off one thing that lets a cover block.
        if (c.cover != Cover::None && c.cover != Cover::DrawnBelow && c.cover != Cover::Label) {
            GameObject& cover = ui.Panel("cover", {450, 250, 300, 200});
            auto* image = cover.GetComponent<Image>();
            if (c.cover == Cover::NotATarget) image->raycastTarget = false;
            if (c.cover == Cover::ImageDisabled) image->SetEnabled(false);
            if (c.cover == Cover::Hidden) cover.SetActive(false);
            if (c.cover == Cover::GroupLetsThrough) cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
        }

        ui.Tap(c.at);

        // The two checks together pin down the winner. For Nobody both counts stay empty: a press
        // swallowed by the cover does not fall through to the battlefield.
        EXPECT_EQ(clicks, c.winner == Winner::Button ? 1 : 0);
        EXPECT_EQ(battlefield.Kinds(), c.winner == Winner::Battlefield ? "du" : "");
    }
}

TEST(CanvasRouting, ButtonClicksOnlyWhenReleasedOverItself)
{
    enum class Setup { Plain, NotInteractable, GroupNotInteractable, DisabledGroupNotInteractable };
    struct Case {
        const char* name;
        Setup setup;
        std::vector<Vector2> path;     // press at the first point, move through the rest, release at the last
        int clicks;
        bool tinted;                   // while held
    };
    // The first point is on the power button, the last on the other button, and the middle one on
    // neither, where only the battle panel lies.
    const Vector2 on{600, 350}, elsewhere{100, 100}, onOther{1000, 350};
    const Case cases[] = {
        {"released over itself", Setup::Plain, {on, on}, 1, true},
        {"dragged off and released elsewhere", Setup::Plain, {on, elsewhere}, 0, true},
        {"dragged off and released over another button", Setup::Plain, {on, onOther}, 0, true},
        {"dragged off and back", Setup::Plain, {on, elsewhere, on}, 1, true},
        {"not interactable", Setup::NotInteractable, {on, on}, 0, false},
        {"in a group that is not interactable", Setup::GroupNotInteractable, {on, on}, 0, false},
        {"in a disabled group", Setup::DisabledGroupNotInteractable, {on, on}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        GameObject& battle = ui.Panel("battle", {0, 0, 1280, 720});
        auto& battlefield = battle.AddComponent<PointerRecorder>();
        // Has no graphic of its own, so it never takes a press. It is there to carry the group for
        // both buttons.
        GameObject& bar = ui.Element("bar", {0, 0, 1280, 720});
        Button& button = ui.MakeButton("power", {500, 300, 200, 100}, &bar);
        Button& other = ui.MakeButton("other", {900, 300, 200, 100}, &bar);
        int clicks = 0, otherClicks = 0;
        button.onClick.Add([&clicks] { ++clicks; });
        other.onClick.Add([&otherClicks] { ++otherClicks; });
        if (c.setup == Setup::NotInteractable) button.interactable = false;
        if (c.setup != Setup::Plain && c.setup != Setup::NotInteractable) {
            auto& group = bar.AddComponent<CanvasGroup>();
            group.interactable = false;
            // A disabled group counts as no group at all: its false flag is ignored and the button
            // clicks as usual.
            if (c.setup == Setup::DisabledGroupNotInteractable) group.SetEnabled(false);
        }

        ui.Press(c.path.front());
        // Checked while the press is still held. A button that cannot click must not show the
        // pressed tint either.
        EXPECT_EQ(button.targetGraphic->Tint() == button.pressedTint, c.tinted);
        // Visits only the points between first and last, so a two-point path makes no moves here.
        // The release carries the last position itself.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) ui.Move(c.path[i]);
        ui.Release(c.path.back());

        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(otherClicks, 0);
        // The tint is gone after the release whether or not it counted as a click.
        EXPECT_EQ(button.targetGraphic->Tint(), Color::White());
        EXPECT_TRUE(battlefield.notes.empty()) << "a press on a button never reaches what lies behind it";
    }
}

TEST(CanvasRouting, PressTargetThatGoesAwayGetsNothingMore)
{
    enum class Change { Hidden, Destroyed, HandlerDisabled, ParentHidden };
    for (Change change : {Change::Hidden, Change::Destroyed, Change::HandlerDisabled, Change::ParentHidden}) {
        SCOPED_TRACE(static_cast<int>(change));
        UiFixture ui;
        GameObject& holder = ui.Element("holder", {0, 0, 1280, 720});
        GameObject& joystick = ui.Panel("joystick", {50, 50, 200, 200}, &holder);
        // Held through a Ref because one of the changes destroys the object; Get then tells
        // whether there is still a recorder to read.
        Ref<PointerRecorder> recorder = joystick.AddComponent<PointerRecorder>();
        auto& next = ui.Panel("next", {600, 50, 200, 200}).AddComponent<PointerRecorder>();

        ui.Press({100, 100});
        ui.Move({120, 100});
        switch (change) {
        case Change::Hidden: joystick.SetActive(false); break;
        case Change::Destroyed: ui.scene.Destroy(joystick); break;
        case Change::HandlerDisabled: recorder->SetEnabled(false); break;
        case Change::ParentHidden: holder.SetActive(false); break;
        }
        // No frame has run since the change, so the press target must be given up at once and not
        // at the next routing step.
        EXPECT_FALSE(ui.routing.HasPressTarget());
        ui.Move({140, 100});
        ui.Release({140, 100});
        if (PointerRecorder* r = recorder.Get()) {
            // Only the press and the first move. The target is not sent an up to close the
            // gesture, so a handler has to reset itself when it is disabled.
            EXPECT_EQ(r->Kinds(), "dD");
        }

        // The lost press must not block routing: the next one reaches another handler normally.
        ui.Tap({650, 100});
        EXPECT_EQ(next.Kinds(), "du");
    }
}

TEST(CanvasRouting, HiddenWhileHeldButtonLetsGoWithoutClicking)
{
    UiFixture ui;
    Button& button = ui.MakeButton("home", {500, 300, 200, 100});
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });

    ui.Press({600, 350});
    ASSERT_TRUE(button.IsHeld());
    button.gameObject().SetActive(false);
    // Again without a frame in between: hiding the object is itself what drops the hold and the
    // tint.
    EXPECT_FALSE(button.IsHeld());
    EXPECT_EQ(button.targetGraphic->Tint(), Color::White());
    // Shown again before the release, so the pointer comes up over a live button. It still does
    // not click, because its hold has ended.
    button.gameObject().SetActive(true);
    ui.Release({600, 350});
    EXPECT_EQ(clicks, 0);
}

TEST(CanvasRouting, TapBetweenTwoFramesIsAPressThenARelease)
{
    UiFixture ui;
    Button& button = ui.MakeButton("level", {500, 300, 200, 100});
    // Added after the Button, which makes it the second handler on the object.
    auto& recorder = button.gameObject().AddComponent<PointerRecorder>();
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });

    // Both changes are queued before a single frame, unlike Tap, which uses two. Routing has to
    // handle them in order; looking only at the final state, with the pointer up, would lose the
    // tap.
    ui.input.Press({600, 350});
    ui.input.Release({610, 350});
    ui.Frame();

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recorder.Kinds(), "") << "the first handler on the object takes the press";
}

TEST(CanvasRouting, UpperCanvasGetsThePressFirst)
{
    UiFixture ui;
    auto& lower = ui.Panel("battle", {0, 0, 1280, 720}).AddComponent<PointerRecorder>();
    GameObject& overlayRoot = ui.scene.CreateObject("Overlay");
    overlayRoot.AddComponent<RectTransform>();
    overlayRoot.AddComponent<Canvas>().sortingOrder = 1;
    auto& upper = ui.Panel("ad", {0, 0, 400, 400}, &overlayRoot).AddComponent<PointerRecorder>();
    ui.canvas->sortingOrder = 0;

    // The first tap is inside the overlay's 400 by 400 panel, the second outside it, where the
    // upper canvas has nothing to hit and the lower one gets its turn.
    ui.Tap({100, 100});
    ui.Tap({900, 600});

    EXPECT_EQ(upper.Kinds(), "du");
    EXPECT_EQ(lower.Kinds(), "du");
    // The lower recorder's first note is from the second tap, so the first never reached it.
    EXPECT_EQ(lower.notes[0].event.position, (Vector2{900, 600}));
}


// The topmost target as the rules say it, walked the slow way: every graphic in drawing order that
// is drawn and a raycast target, with no enabled group on it or above it letting presses through;
// the last of them that holds the point.
void CollectTargets(const GameObject& node, std::vector<const Graphic*>& out)
{
    // An inactive node takes its whole subtree with it, as the children are not visited.
    if (!node.ActiveInHierarchy()) return;
    for (const Graphic* graphic : node.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || !graphic->raycastTarget || !graphic->Rectangle()) continue;
        bool blocks = true;
        // Climbs to the root for every graphic. One enabled group that lets presses through is
        // enough, and a blocking group nearer the graphic does not override it.
        for (const GameObject* o = &node; o; o = o->Parent()) {
            for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
                if (group->IsActiveAndEnabled() && !group->blocksRaycasts) blocks = false;
            }
        }
        if (blocks) out.push_back(graphic);
    }
    // Children follow their parent's own graphics and siblings keep their order, so the list runs
    // from the bottom of the drawing to the top.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectTargets(*node.Child(i), out);
}

const GameObject* ReferenceHit(const Canvas& canvas, Vector2 point)
{
    std::vector<const Graphic*> targets;
    CollectTargets(canvas.gameObject(), targets);
    // Searched from the back, so the first rectangle that holds the point is the topmost one.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (RectangleContainsScreenPoint(*(*it)->Rectangle(), point)) return &(*it)->gameObject();
    }
    return nullptr;
}

TEST(CanvasRouting, HitTestsAgreeWithTheDrawingOrderOnRandomCanvases)
{
    int hits = 0, misses = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded by the loop counter, so a failure can be repeated from the seed in the trace.
        Random random(seed);
        UiFixture ui;
        std::vector<GameObject*> nodes{ui.root};
        for (int i = 0; i < 60; ++i) {
            // Any earlier node may be the parent, so the trees vary in depth. The size is passed
            // as the upper bound, so Range must leave it out for the index to be valid.
            GameObject* parent = nodes[static_cast<std::size_t>(random.Range(0, static_cast<int>(nodes.size())))];
            // Braces evaluate their elements from left to right, so the random numbers are drawn
            // in the same order with every compiler. Parentheses would not promise that.
            const Rect area{random.Range(0.0f, 900.0f), random.Range(0.0f, 500.0f), random.Range(20.0f, 400.0f),
                            random.Range(20.0f, 300.0f)};
            GameObject& node = random.Range(0, 4) == 0 ? ui.Element("plain", area, parent) : ui.Panel("panel", area, parent);
            if (Image* image = node.GetComponent<Image>()) {
                image->raycastTarget = random.Range(0, 4) != 0;
                image->SetEnabled(random.Range(0, 6) != 0);
            }
            // Some nodes end up with both an Image and a Text, each with its own raycast flag.
            if (random.Range(0, 5) == 0) node.AddComponent<Text>().raycastTarget = random.Range(0, 2) == 0;
            if (random.Range(0, 6) == 0) {
                auto& group = node.AddComponent<CanvasGroup>();
                group.blocksRaycasts = random.Range(0, 2) == 0;
                group.SetEnabled(random.Range(0, 3) != 0);
            }
            // Handlers must make no difference: Raycast returns the object of the graphic it hits,
            // and the reference search never looks for handlers.
            if (random.Range(0, 5) == 0) node.AddComponent<PointerRecorder>();
            if (random.Range(0, 8) == 0) node.SetActive(false);
            nodes.push_back(&node);
        }
        for (int i = 0; i < 200; ++i) {
            const Vector2 point{random.Range(0.0f, 1280.0f), random.Range(0.0f, 720.0f)};
            const GameObject* expected = ReferenceHit(*ui.canvas, point);
            EXPECT_EQ(ui.canvas->Raycast(point), expected);
            ++(expected ? hits : misses);
        }
    }
    // Of the 8000 points, more than 1000 must hit and more than 1000 must miss. Otherwise the
    // comparison could pass on canvases that are nearly empty or completely covered.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

} // namespace
} // namespace gw
