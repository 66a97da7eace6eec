#pragma once
// Drives one scene frame by frame; the desktop game and the headless runner both call Frame().
//
// Order of one Frame(dt), fixed and documented because game logic relies on it:
//   - the frame delta is clamped to maxFrameSeconds (a stall never becomes a burst) and the
//     scene's Time is updated (deltaTime, game time, real time since start)
//   - Start of behaviours that awoke since the last frame
//   - per fixed step owed by the accumulator, at most maxStepsPerFrame:
//       FixedUpdate of every behaviour, one physics step, trigger hooks of that step's contacts
//     when the cap is hit the rest of the backlog is dropped, so a slow machine slows the game
//     down instead of spiralling
//   - frame systems' BeforeUpdate (canvas pointer routing, for example)
//   - Update of every behaviour
//   - frame systems' AfterUpdate (animation sampling, audio bookkeeping, for example)
//   - delayed destroys that fell due, then the memory of everything destroyed is freed

#include <vector>

#include "platform/core/Scene.h"

namespace gw {

// Where the time of frames went, for benchmarks: seconds summed over every Frame() since the
// counters were last reset. Reading the clock costs a little; leave Engine::phaseTimes empty
// when nobody looks.
struct FramePhaseTimes {
    double logicSeconds = 0;     // the behaviours' hooks: Start, FixedUpdate, Update, triggers
    double physicsSeconds = 0;   // physics steps
    double restSeconds = 0;      // frame systems and the destruction of objects
    int frames = 0;
};

// The seam between the scene and a physics world.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(float deltaSeconds) = 0;
    // Runs the trigger hooks of the contacts that began or ended during the last step.
    virtual void DispatchContacts() = 0;
};

// A service that needs a slot in every frame besides the behaviours' hooks.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void BeforeUpdate(float /*deltaSeconds*/) {}
    virtual void AfterUpdate(float /*deltaSeconds*/) {}
};

class Engine {
public:
    static constexpr double DefaultFixedStepSeconds = 0.02;
    static constexpr int DefaultMaxStepsPerFrame = 8;
    static constexpr double DefaultMaxFrameSeconds = 0.25;

    explicit Engine(Scene& scene);

    void SetPhysics(PhysicsStepper* physics) { physicsStepper = physics; }
    // Systems run in the order they were added. They must outlive the engine or be removed.
    void AddSystem(FrameSystem& system);
    void RemoveSystem(FrameSystem& system);

    // Runs one frame of `deltaSeconds` (see the order above). Returns the number of fixed steps run.
    int Frame(double deltaSeconds);

    Scene& GetScene() const { return scene; }
    // Fraction of a fixed step owed after the last frame, in [0, 1): for drawing only.
    float Interpolation() const { return static_cast<float>(accumulator / fixedStepSeconds); }

    double fixedStepSeconds = DefaultFixedStepSeconds;
    int maxStepsPerFrame = DefaultMaxStepsPerFrame;
    double maxFrameSeconds = DefaultMaxFrameSeconds;
    FramePhaseTimes* phaseTimes = nullptr;   // not owned; may be empty

private:
    Scene& scene;
    PhysicsStepper* physicsStepper = nullptr;
    std::vector<FrameSystem*> systems;
    double accumulator = 0;
};

} // namespace gw
