#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Scene.h"
#include "powers/HandClick.h"
#include "powers/ImgLeftRight.h"
#include "powers/PanelAlphaCode.h"

using namespace gw;

namespace {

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
    EXPECT_EQ(h.Shown(), 1);
}

TEST(HandClick, AHandWithoutFramesStaysAsItIs)
{
    Hand h(0);
    h.image.sprite = Sprite{"ui/still.png", {}};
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
    for (float frameSeconds : {1.0f / 60, 0.25f}) {
        SCOPED_TRACE(frameSeconds);
        fade.SetAlpha(0);
        for (int frame = 0; frame < 19; ++frame) scene.RunFrame(frameSeconds);
        EXPECT_LT(group.Alpha(), 1);
        scene.RunFrame(frameSeconds);
        EXPECT_EQ(group.Alpha(), 1);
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
    fade.SetAlpha(0.5f);
    scene.RunFrame(0.125f);
    EXPECT_FALSE(fade.canvasGroup);
}
