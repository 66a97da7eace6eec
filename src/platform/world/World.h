#pragma once
// The services and systems of a battle scene, wired once for every program that runs one: the
// desktop game, the headless runner and the tests. What differs between them comes in WorldSetup;
// everything else is the same in all of them, so a frame runs alike everywhere.
//
// Built in this order, torn down in the reverse one:
//   services   the frame clock, the game speed, the screen, the input, the clip system, the audio mix, the main-thread queue and
//              the local advertisement networks; with the caller's audio device and system
//              services they are the scene's services before anything is made in it
//              (the canvas's pointer routing, made with the scene, is one too, for what a press
//              would reach)
//   scene      made after every service it is registered with, and destroyed before any of them
//   physics    made after the scene and destroyed before it; it registers itself as a service
//   engine     steps the physics every fixed step and runs the frame systems in this order:
//              main-thread queue, the two ad networks and their overlay, canvas pointer routing,
//              the clip system, the audio device (these two stop while the scene is held);
//              systems the caller adds come after these
//   canvas     pointer routing reads the input and the screen
// The caller's content (a scene built from files, a fixture) goes into `scene` once the World is
// made; the caller's own frame systems must be removed from `engine` before they go, or outlive it.
//
// One frame (Frame): the clock gives the frame's length, the engine runs it (Engine.h), then the
// input starts a new frame. Whatever the front end reported to `input` before the call belongs to
// that frame. At a game speed above x1 (GameSpeed.h) the engine runs as many frames of that length
// one after another; the input belongs to the first of them and the poses are written in the last.
//
// While the local networks' full-screen video is open the scene is held, as a phone's app is under
// a full-screen video: its behaviours, physics and clips do not run, its clock stands still (its
// timers take up where they stood) and its sounds are paused; the video, the networks, their
// reports and the pointer routing go on. A video opened during a frame holds the scene from the
// next frame on, and one closed during a frame frees it from the next. A held frame runs once,
// whatever the game speed.

#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/canvas/CanvasInput.h"
#include "platform/canvas/Input.h"
#include "platform/core/Engine.h"
#include "platform/core/GameSpeed.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene3d/Screen.h"
#include "platform/services/SystemServices.h"
#include "platform/services/ads/LocalAdNetworks.h"
#include "platform/world/FrameClock.h"

namespace gw {

// What each program chooses. The audio device and the system services are the caller's: made
// before the World and destroyed after it.
struct WorldSetup {
    ClockKind clock = ClockKind::Virtual;
    AudioDevice& audio;                         // the SDL mixer in the game, a silent one elsewhere
    SystemServices& system;                     // desktop or scripted
    std::vector<std::string> promotedPackageIds;   // the local ad networks' videos; not empty
    // Poses are for drawing: a program that draws nothing turns them off (AnimationSystem.h).
    bool writePoses = true;
};

class World {
public:
    explicit World(const WorldSetup& setup);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One shown frame: `virtualSeconds` long on a virtual clock, as long as the real time since the
    // last frame on the real one (see FrameClock), times the game speed. Returns the number of
    // fixed steps it ran.
    int Frame(double virtualSeconds);

    // Declared in the order they are made (see above); the scene's services come first.
    FrameClock clock;
    GameSpeed speed;
    Screen screen;
    Input input;
    AnimationSystem animation;
    AudioMix mix;
    MainThreadQueue queue;
    LocalAdNetworks ads;
    Scene scene;
    PhysicsWorld physics{scene};
    Engine engine{scene};
    CanvasInput canvasInput{scene};

private:
    bool writePoses;
    AudioDevice& sound;   // the setup's, paused while the scene is held
};

} // namespace gw
