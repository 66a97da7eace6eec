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

#include "links/LinkConfig.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Input.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene3d/Screen.h"
#include "platform/scripted/ScriptedSystemServices.h"
#include "platform/services/ads/LocalAdNetworks.h"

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
    ScriptedSystemServices system;
    MainThreadQueue queue;
    LocalAdNetworks ads{config::SiblingGamePromotions()};
    Scene scene;
    PhysicsWorld physics{scene};
    Engine engine{scene};
    CanvasInput canvasInput{scene};
};

} // namespace gw::sim
