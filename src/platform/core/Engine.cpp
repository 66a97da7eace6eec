/*
 * Turns uneven frame lengths into whole fixed steps, then runs the scene's hooks, the physics and
 * the added systems around them. Time not yet stepped stays in the accumulator from one frame to
 * the next. When counters are set, a phase clock charges each stretch of work to logic, physics or
 * the rest. Systems and physics are held by pointer and not owned.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Assert.h"

namespace gw {

namespace {
// Frame lengths that are whole multiples of the step must not lose a step to rounding.
constexpr double StepTolerance = 1e-9;

// Adds the time since the last Split() to the chosen counter; does nothing without counters.
class PhaseClock {
public:
    explicit PhaseClock(FramePhaseTimes* counters) : times(counters), last(counters ? Clock::now() : Clock::time_point()) {}
    void Split(double FramePhaseTimes::*counter)
    {
        if (!times) return;
        const Clock::time_point now = Clock::now();
        times->*counter += std::chrono::duration<double>(now - last).count();
        last = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    FramePhaseTimes* times;
    Clock::time_point last;
};
} // namespace

Engine::Engine(Scene& sceneToRun) : scene(sceneToRun) {}

void Engine::AddSystem(FrameSystem& system)
{
    // Adding a system twice keeps its first place, so it still runs once per frame.
    if (std::find(systems.begin(), systems.end(), &system) == systems.end()) systems.push_back(&system);
}

void Engine::RemoveSystem(FrameSystem& system)
{
    std::erase(systems, &system);
}

int Engine::Frame(double deltaSeconds)
{
    GW_ASSERT(fixedStepSeconds > 0 && maxStepsPerFrame > 0, "Engine needs a positive step and step cap");
    // A negative delta becomes zero, so it cannot turn game time back.
    const double frame = std::clamp(deltaSeconds, 0.0, maxFrameSeconds);
    const auto frameSeconds = static_cast<float>(frame);

    // time
    Time& time = scene.time;
    time.deltaTime = frameSeconds;
    time.fixedDeltaTime = static_cast<float>(fixedStepSeconds);
    time.time += frame;
    time.realtimeSinceStartup = static_cast<float>(scene.GetClock().Now() - scene.StartClockTime());
    ++time.frameCount;

    // start-up of what awoke since the last frame
    PhaseClock phases(phaseTimes);
    scene.StartPending();
    phases.Split(&FramePhaseTimes::logicSeconds);

    // fixed steps
    accumulator += frame;
    int steps = 0;
    // From an empty accumulator and a 0.02 step, a 0.05 frame runs two steps and leaves 0.01 for
    // the next frame.
    while (accumulator + StepTolerance >= fixedStepSeconds && steps < maxStepsPerFrame) {
        scene.FixedUpdate(time.fixedDeltaTime);
        phases.Split(&FramePhaseTimes::logicSeconds);
        if (physicsStepper) {
            physicsStepper->Step(time.fixedDeltaTime);
            phases.Split(&FramePhaseTimes::physicsSeconds);
            physicsStepper->DispatchContacts();
            phases.Split(&FramePhaseTimes::logicSeconds);
        }
        // The tolerance can admit a step slightly early; the floor at zero keeps that from leaving
        // a negative remainder.
        accumulator = std::max(0.0, accumulator - fixedStepSeconds);
        ++steps;
    }
    // Only a capped loop gets here with a full step left: 0.25 owed at 0.02 with a cap of 8 leaves
    // 0.09, which is dropped.
    if (accumulator + StepTolerance >= fixedStepSeconds) accumulator = 0;

    // the frame proper: frame systems around the behaviours' Update
    for (FrameSystem* system : systems) system->BeforeUpdate(frameSeconds);
    phases.Split(&FramePhaseTimes::restSeconds);
    scene.Update(frameSeconds);
    phases.Split(&FramePhaseTimes::logicSeconds);
    for (FrameSystem* system : systems) system->AfterUpdate(frameSeconds);

    // destruction
    scene.RunDelayedDestroys();
    scene.FlushDestroyed();
    phases.Split(&FramePhaseTimes::restSeconds);
    if (phaseTimes) ++phaseTimes->frames;
    return steps;
}

} // namespace gw
