/*
 * Drives four small canvas effects with frame lengths chosen by the tests and reads the outcome
 * from the components they act on: a sprite, a position, an alpha or a rectangle. The effects
 * advance inside Scene::RunFrame, so a test makes its change, runs at least one frame and then
 * checks. Hand and Captioned build the larger setups; the other tests put one component on a bare
 * object. Nothing is rendered, so a screen is just a width and a height that the canvas is laid
 * out for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"
#include "powers/HandClick.h"
#include "powers/HintCaption.h"
#include "powers/ImgLeftRight.h"
#include "powers/PanelAlphaCode.h"

using namespace gw;

namespace {

// Members are built in the order they are declared, so the scene has to stay first: the object and
// both components are created in it.
struct Hand {
    Scene scene;
    GameObject& object = scene.CreateObject("hand");
    Image& image = object.AddComponent<Image>();
    HandClick& hand = object.AddComponent<HandClick>();

    explicit Hand(int spriteCount)
    {
        for (int i = 0; i < spriteCount; ++i) hand.sprites.push_back(Sprite{"ui/hand" + std::to_string(i) + ".png", {}});
        hand.image = image;
    }
    // Which sprite of the list the image shows, -1 for none of them.
    int Shown() const
    {
        // The constructor numbers the texture names, so no two entries are equal and the index
        // found is unambiguous. Until the first change the image holds a sprite from outside the
        // list, which gives -1.
        for (std::size_t i = 0; i < hand.sprites.size(); ++i) {
            if (image.sprite == hand.sprites[i]) return static_cast<int>(i);
        }
        return -1;
    }
};

} // namespace

TEST(HandClick, CyclesItsSpritesInListOrderOneEveryFifthOfASecond)
{
    Hand h(3);
    std::vector<int> shown;
    // Sixteen frames of 0.1 s hold eight changes, so the list of three wraps round twice and ends
    // on sprite 1.
    for (int frame = 0; frame < 16; ++frame) {
        h.scene.RunFrame(0.1f);
        shown.push_back(h.Shown());
    }
    // A change every 0.2 s, the first one 0.2 s in.
    EXPECT_EQ(shown, (std::vector<int>{-1, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0, 0, 1}));
}

TEST(HandClick, AHandShownAgainGoesOnWhereItWas)
{
    Hand h(3);
    for (int frame = 0; frame < 3; ++frame) h.scene.RunFrame(0.1f);   // frame 0 shown, 0.1 s into it
    h.object.SetActive(false);
    for (int frame = 0; frame < 10; ++frame) h.scene.RunFrame(0.1f);
    h.object.SetActive(true);
    h.scene.RunFrame(0.1f);
    // One more 0.1 s completes the 0.2 s that sprite 0 had begun. A timer restarted on showing
    // would still give 0, and so would one that had gone on through the hidden second.
    EXPECT_EQ(h.Shown(), 1);
}

TEST(HandClick, AHandWithoutFramesStaysAsItIs)
{
    Hand h(0);
    h.image.sprite = Sprite{"ui/still.png", {}};
    // Each frame is longer than the 0.2 s between changes, so a change falls due while the list
    // has no valid index to offer.
    for (int frame = 0; frame < 5; ++frame) h.scene.RunFrame(0.25f);
    EXPECT_EQ(h.image.sprite.texture, "ui/still.png");
}

TEST(ImgLeftRight, SwingsRightPastTheCentreThenLeftAndBack)
{
    Scene scene;
    GameObject& object = scene.CreateObject("arrow");
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchoredPosition({200, 50});
    object.AddComponent<ImgLeftRight>();
    std::vector<float> offsets;
    for (int frame = 0; frame < 12; ++frame) {
        // Steps of 0.125 s and 15 units are exact in binary, which lets the offsets be compared
        // with plain equality. The start at x 200 shows that the swing is about the object's own
        // place, not about zero.
        scene.RunFrame(0.125f);   // 15 units a frame
        offsets.push_back(rect.AnchoredPosition().x - 200);
    }
    // A frame that finds it past a turning point turns it without moving.
    EXPECT_EQ(offsets, (std::vector<float>{15, 30, 30, 15, 0, -15, -30, -30, -15, 0, 15, 30}));
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, 50);
}

TEST(PanelAlphaCode, APanelSetToZeroIsOpaqueTwentyFramesLater)
{
    Scene scene;
    GameObject& panel = scene.CreateObject("pnlRateUs");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    PanelAlphaCode& fade = panel.AddComponent<PanelAlphaCode>();
    scene.RunFrame(0.5f);
    EXPECT_EQ(fade.canvasGroup.Get(), &group);   // found on its own object
    EXPECT_LT(group.Alpha(), 0.1f);              // start-up faded it out
    // The same twenty frames are asked for at 1/60 s and at 0.25 s, which pins the fade to a count
    // of frames rather than to elapsed time. The second round starts from a fully opaque panel, so
    // SetAlpha must also restart a finished fade.
    for (float frameSeconds : {1.0f / 60, 0.25f}) {
        SCOPED_TRACE(frameSeconds);
        fade.SetAlpha(0);
        for (int frame = 0; frame < 19; ++frame) scene.RunFrame(frameSeconds);
        EXPECT_LT(group.Alpha(), 1);
        scene.RunFrame(frameSeconds);
        EXPECT_EQ(group.Alpha(), 1);
        // A frame beyond the twentieth must not carry alpha past 1.
        scene.RunFrame(frameSeconds);
        EXPECT_EQ(group.Alpha(), 1);
    }
}

TEST(PanelAlphaCode, APanelWithoutACanvasGroupIsLeftAlone)
{
    Scene scene;
    GameObject& panel = scene.CreateObject("pnlPlain");
    PanelAlphaCode& fade = panel.AddComponent<PanelAlphaCode>();
    scene.RunFrame(0.125f);
    // Setting an alpha and running a frame afterwards both have to get by with no group to write
    // to; the reference is still empty at the end.
    fade.SetAlpha(0.5f);
    scene.RunFrame(0.125f);
    EXPECT_FALSE(fade.canvasGroup);
}

namespace {

// A hand on a canvas and a caption that follows it, its plate 300 x 40 canvas units.
struct Captioned {
    // Declared before the scene because the scene's services are given its address: members are
    // destroyed in reverse order, so the screen outlives the scene.
    Screen screen;
    Scene scene;
    GameObject& root = scene.CreateObject("Canvas");
    GameObject& hand = scene.CreateObject("hand", &root);
    GameObject& caption = scene.CreateObject("caption", &root);
    GameObject& plate = scene.CreateObject("box", &caption);
    HintCaption& hint = caption.AddComponent<HintCaption>();

    Captioned(int width, int height) : screen(width, height)
    {
        scene.services.Set(&screen);
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        // Both anchors sit in the canvas's bottom-left corner and the pivot in the middle, so an
        // anchored position is the hand's centre: at x 200 the hand spans 150 to 250.
        hand.AddComponent<RectTransform>().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100});
        hand.AddComponent<Image>();
        caption.AddComponent<RectTransform>().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        plate.AddComponent<RectTransform>().SetLayout({0, 0}, {0, 0}, {0, 0.5f}, {300, 40});
        hint.box = plate.AddComponent<Image>();
        // The empty reference comes first on purpose: the caption has to pass over it to reach the
        // hand.
        hint.hints = {Ref<GameObject>(), hand};
        hint.besideHint = true;
    }
    struct Edges {
        float left, bottom, right, top;
    };
    static Edges Of(const GameObject& o)
    {
        // Corners 0 and 2 are the opposite ones, bottom-left and top-right, which is enough for an
        // upright rectangle. World units are screen pixels here, so the edges can be held against
        // the screen's width and height.
        const auto c = o.GetComponent<RectTransform>()->WorldCorners();
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
};

} // namespace

TEST(HintCaption, StandsBesideItsHintOnTheSideThatKeepsItOnTheScreen)
{
    struct Case {
        const char* name;
        int width, height;
        Vector2 hand;          // canvas units from the bottom-left corner
        bool right;            // the plate stands right of the hand, else left of it
    };
    // At the right edge the hand ends at 1250, and a 300-wide plate beside it would pass 1280, so
    // it must go left. At the bottom a 40-high plate centred on y 10 would reach down to -10, so
    // it has to be lifted.
    const Case cases[] = {
        {"room on the right", 1280, 720, {200, 400}, true},
        {"at the right edge", 1280, 720, {1200, 400}, false},
        {"at the bottom edge", 1280, 720, {640, 10}, true},
        {"at the top-right corner, 21:9", 2520, 1080, {1420, 620}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Captioned f(c.width, c.height);
        f.hand.GetComponent<RectTransform>()->SetAnchoredPosition(c.hand);
        f.scene.RunFrame(0.125f);
        // A failed ASSERT leaves the whole test, so the cases after this one are not run either.
        ASSERT_TRUE(f.plate.ActiveSelf());
        const auto hand = Captioned::Of(f.hand), plate = Captioned::Of(f.plate);
        // The scale is measured from the hand, 100 units wide, instead of being assumed for each
        // screen shape. A hand 150 pixels wide would mean 1.5, and a plate 60 pixels high.
        const float scale = (hand.right - hand.left) / 100;
        const float gap = HintCaption::GapUnits * scale;
        if (c.right) {
            EXPECT_NEAR(plate.left, hand.right + gap, 0.01f);
        } else {
            EXPECT_NEAR(plate.right, hand.left - gap, 0.01f);
        }
        EXPECT_GE(plate.left, 0);
        EXPECT_LE(plate.right, static_cast<float>(c.width));
        EXPECT_GE(plate.bottom, 0);
        EXPECT_LE(plate.top, static_cast<float>(c.height) + 0.01f);
        EXPECT_NEAR(plate.top - plate.bottom, 40 * scale, 0.01f);
    }
}

TEST(HintCaption, ShowsOnlyWhileAHintIsShown)
{
    Captioned f(1280, 720);
    // With this off the caption still shows and hides its plate but must not move it, which the
    // position set next makes visible.
    f.hint.besideHint = false;
    f.plate.GetComponent<RectTransform>()->SetAnchoredPosition({10, 20});
    f.hand.SetActive(false);
    f.scene.RunFrame(0.125f);
    EXPECT_FALSE(f.plate.ActiveSelf());
    f.hand.SetActive(true);
    f.scene.RunFrame(0.125f);
    EXPECT_TRUE(f.plate.ActiveSelf());
    EXPECT_EQ(f.plate.GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{10, 20})) << "kept where its layout put it";
    f.hand.SetActive(false);
    f.scene.RunFrame(0.125f);
    EXPECT_FALSE(f.plate.ActiveSelf());
}
