/*
 * Drives key, pointer and window-coordinate handling with hand-made events and checks what game
 * code then sees. Events are fed in between frames; a frame lets behaviours query them, and
 * BeginFrame afterwards drops the one-frame transitions while held state and the pointer position
 * live on. The pointer test reads Input directly and needs no scene, and the Screen test is a
 * plain table of conversions.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/canvas/Input.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene3d/Screen.h"

namespace gw {
namespace {

// Reads the keys in Update, as the battle controller reads Escape.
class EscapeWatcher final : public Behaviour {
public:
    EscapeWatcher() = default;
    EscapeWatcher(const EscapeWatcher&) = default;
    int seen = 0;

protected:
    void Update(float) override
    {
        const Input* input = scene().services.Get<Input>();
        if (input->KeyWentDown(Key::Escape)) ++seen;
    }
};

TEST(Input, KeySeenInExactlyOneFrame)
{
    Input input;
    Scene scene;
    // Update uses the pointer from Get without checking it, so the service has to be registered
    // before the first frame.
    scene.services.Set(&input);
    Engine engine(scene);
    auto& watcher = scene.CreateObject("controller").AddComponent<EscapeWatcher>();
    auto frame = [&] {
        engine.Frame(1.0 / 60);
        // BeginFrame comes after the frame: called first, it would wipe a key pressed since the
        // last frame before Update could count it.
        input.BeginFrame();
    };
    frame();   // Start runs first

    input.PressKey(Key::Escape);
    frame();
    EXPECT_EQ(watcher.seen, 1);
    input.PressKey(Key::Escape);   // auto-repeat while held
    frame();
    frame();
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_TRUE(input.KeyHeld(Key::Escape));

    // Both calls fall between two frames, so the key is down before and after; the second press
    // must still count as new.
    input.ReleaseKey(Key::Escape);
    input.PressKey(Key::Escape);
    frame();
    EXPECT_EQ(watcher.seen, 2);
    EXPECT_FALSE(input.KeyWentDown(Key::F11));
}

TEST(Input, OnePointerAtATime)
{
    Input input;
    input.Press({10, 10});
    input.Press({20, 20});        // a second finger
    input.MoveTo({30, 30});
    input.Release({40, 40});
    input.Release({50, 50});      // the second finger lifts

    ASSERT_EQ(input.PointerTransitions().size(), 2u);
    EXPECT_TRUE(input.PointerTransitions()[0].pressed);
    EXPECT_EQ(input.PointerTransitions()[0].position, (Vector2{10, 10}));
    EXPECT_FALSE(input.PointerTransitions()[1].pressed);
    EXPECT_EQ(input.PointerTransitions()[1].position, (Vector2{40, 40}));
    EXPECT_EQ(input.PressPosition(), (Vector2{10, 10}));
    EXPECT_FALSE(input.PointerHeld());

    input.BeginFrame();
    EXPECT_FALSE(input.PointerPressedThisFrame());
    EXPECT_FALSE(input.PointerReleasedThisFrame());
    // The ignored lift at 50, 50 adds no transition but still moves the pointer, and BeginFrame
    // keeps that position.
    EXPECT_EQ(input.PointerPosition(), (Vector2{50, 50}));
}

TEST(Screen, WindowCoordinatesBecomeBottomLeftPixels)
{
    struct Case {
        const char* name;
        Vector2 window;
        Vector2 screen;
    };
    // A 1280 x 720 drawable in a window of 640 x 360 units, as on a high-density display.
    const Case cases[] = {
        {"top-left corner", {0, 0}, {0, 720}},
        {"bottom-right corner", {640, 360}, {1280, 0}},
        {"centre", {320, 180}, {640, 360}},
        {"near the top", {100, 10}, {200, 700}},
    };
    Screen screen(1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // y is flipped as well as scaled: window 100, 10 gives x = 100 / 640 * 1280 = 200 and y =
        // 720 - 10 / 360 * 720 = 700.
        EXPECT_EQ(screen.FromWindowPoint(c.window, {640, 360}), c.screen);
        EXPECT_EQ(screen.FromNormalizedPoint({c.window.x / 640, c.window.y / 360}), c.screen);
    }
}

} // namespace
} // namespace gw
