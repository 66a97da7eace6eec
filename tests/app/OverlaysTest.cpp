/*
 * Drives the notice and the video overlay through an engine without a window, then reads the
 * results from the scene's objects. The fixture joins screen, input, scene and overlays, and its
 * frames advance time by amounts the test chooses. Taps go in as input at an element's place on
 * the screen, so they take the way a player's would, through the canvas routing to the callbacks
 * given to the video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/LinkConfig.h"
#include "Overlays.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Input.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"

namespace gw::app {
namespace {

// Members are built in the order they are declared: the scene has to come before the engine and
// the routing, which are built from it.
struct OverlayFixture {
    Screen screen{1280, 720};
    Input input;
    Scene scene;
    Engine engine{scene};
    CanvasInput routing{scene};
    Overlays overlays;

    OverlayFixture()
    {
        scene.services.Set(&screen);
        scene.services.Set(&input);
        engine.AddSystem(routing);
        engine.AddSystem(overlays);
        overlays.Attach(scene);
    }
    void Frames(int count, double seconds = 0.25)
    {
        for (int i = 0; i < count; ++i) {
            engine.Frame(seconds);
            // Comes after the engine's frame, so a press or release made before the call is still
            // fresh when that frame runs.
            input.BeginFrame();
        }
    }
    // The screen centre of a named overlay element.
    Vector2 CentreOf(const std::string& name) const
    {
        // Corners 0 and 2 lie opposite each other, so their average is the centre. The name must
        // belong to an object with a RectTransform, as neither lookup is checked.
        const auto corners = scene.Find(name)->GetComponent<RectTransform>()->WorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    void Tap(Vector2 at)
    {
        // Press and release each get a frame of their own, so the routing sees the pointer go down
        // and then come up at the same point.
        input.Press(at);
        Frames(1);
        input.Release(at);
        Frames(1);
    }
};

TEST(Overlays, NoticeShowsForItsTimeThenGoes)
{
    OverlayFixture f;
    f.overlays.ShowNotice("Link copied", 1.0f);
    // Three frames of 0.25 s make 0.75 s, within the notice's 1 s; two more make 1.25 s, past it.
    f.Frames(3);
    EXPECT_TRUE(f.overlays.NoticeShown());
    f.Frames(2);
    EXPECT_FALSE(f.overlays.NoticeShown());
}

TEST(Overlays, VideoCountsDownAndItsCloseButtonReportsOnce)
{
    OverlayFixture f;
    double elapsed = 0;
    int closes = 0, taps = 0;
    // The progress is asked for through a callback that reads the test's variable, so changing
    // that variable moves the video on.
    f.overlays.ShowVideo({"Siege of the North", ""}, [&] { return VideoProgress{elapsed, 5}; }, [&] { ++closes; },
                         [&] { ++taps; });
    elapsed = 1.5;
    f.Frames(1);
    // 5 s less 1.5 s leaves 3.5 s, which is shown as 4.
    EXPECT_EQ(f.scene.Find("videoCountdown")->GetComponent<Text>()->text, "Reward in 4 s");

    f.Tap(f.CentreOf("videoPicture"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(closes, 0);
    f.Tap(f.CentreOf("videoClose"));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(f.overlays.VideoShown()) << "the owner decides when the video goes";
    f.overlays.HideVideo();
    EXPECT_FALSE(f.overlays.VideoShown());
}

// The video names the game it promotes as players know it, whichever of the games it is.
TEST(Overlays, VideoShowsTheNameAndEmblemOfTheGameItPromotes)
{
    OverlayFixture f;
    const std::vector<std::string> promoted = config::SiblingGamePromotions();
    // Names and promotions are paired by index below, so differing lengths must end the test
    // before the loop.
    ASSERT_EQ(promoted.size(), config::SiblingGameNames.size());
    for (std::size_t i = 0; i < promoted.size(); ++i) {
        SCOPED_TRACE(promoted[i]);
        f.overlays.ShowVideo(PromotedGameOf(promoted[i]), {}, {}, {});
        f.Frames(1);
        EXPECT_EQ(f.scene.Find("videoTitle")->GetComponent<Text>()->text, config::SiblingGameNames[i]);
        const GameObject* emblem = f.scene.Find("videoEmblem");
        ASSERT_NE(emblem, nullptr);
        // Emblem files count from 1 and the index from 0: the first game has sibling_1.png.
        EXPECT_EQ(emblem->GetComponent<Image>()->sprite.texture, "sprites/sibling_" + std::to_string(i + 1) + ".png");
        f.overlays.HideVideo();
    }
    // A game the build does not know still shows a name, and no picture of another game.
    f.overlays.ShowVideo(PromotedGameOf("io.example.studio.Skyport"), {}, {}, {});
    f.Frames(1);
    // The last part of the id, after its final dot, serves as the name.
    EXPECT_EQ(f.scene.Find("videoTitle")->GetComponent<Text>()->text, "Skyport");
    // The loop showed emblems in this same scene, so this also catches one left over from the last
    // game.
    EXPECT_EQ(f.scene.Find("videoEmblem"), nullptr) << "an emblem shown for a game that has none";
}

} // namespace
} // namespace gw::app
