#pragma once
// The services a game scene expects, for tests: virtual clock, silent audio, scripted system
// services and advertisement networks, physics, animation, a 1280 x 720 screen.

#include <filesystem>
#include <string>

#include "platform/AnimationSystem.h"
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

namespace gw::testing {

struct GameWorld {
    explicit GameWorld(const std::filesystem::path& dataFolder);
    ~GameWorld();

    // BuildGameScene on `contentFolder`; false with `error` set when it refuses.
    bool Build(const std::filesystem::path& contentFolder, std::string& error);
    // One frame of `seconds` on the virtual clock.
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
};

} // namespace gw::testing
