#pragma once
// The services a battle scene expects, without a window: a virtual clock, silent audio, system
// services that touch nothing on the machine, the local advertisement networks, physics,
// animation, the canvas's pointer routing and a 1280 x 720 screen. The headless runner plays
// whole battles on it and the tests build the game's scene on it.
//
// A frame is what a person's frame would be: whatever was reported to `input` since the last one
// (presses, releases, keys), then one Engine::Frame of the given length on the virtual clock.
// Nothing draws here, so clips run without writing their poses (AnimationSystem::writePoses).

#include <filesystem>
#include <string>

#include "platform/AnimationSystem.h"
#include "platform/CanvasInput.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/FakeSystemServices.h"
#include "platform/Input.h"
#include "platform/LocalAdNetworks.h"
#include "platform/MainThreadQueue.h"
#include "platform/PhysicsWorld.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/SilentAudioDevice.h"

namespace gw::sim {

class HeadlessWorld {
public:
    // The progress file goes to `dataFolder`/gm.dat; the folder is made when missing.
    explicit HeadlessWorld(const std::filesystem::path& dataFolder);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    // BuildGameScene on `contentFolder`; false with `error` set when it refuses.
    bool Build(const std::filesystem::path& contentFolder, std::string& error);
    // One frame of `seconds` on the virtual clock. What was reported to `input` before the call
    // belongs to this frame; afterwards the input starts a new frame.
    void Frame(double seconds = 0.125);

    // Services first: the scene goes before anything it is registered with.
    VirtualClock clock;
    Screen screen;
    Input input;
    SilentAudioDevice audio;
    AnimationSystem animation;
    FakeSystemServices system;
    MainThreadQueue queue;
    LocalAdNetworks ads;
    Scene scene;
    PhysicsWorld physics{scene};
    Engine engine{scene};
    CanvasInput canvasInput{scene};
};

} // namespace gw::sim
