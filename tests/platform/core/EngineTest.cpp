/*
 * Runs the engine's frame loop with chosen frame lengths and counts what gets called. Frame turns
 * the elapsed time into a number of fixed steps, runs FixedUpdate and the physics step once for
 * each, and returns that number; Update and the registered systems go by frame instead. Counting
 * classes take the place of game behaviours, physics and systems, so no real simulation is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace gw;

namespace {

class StepCounter : public Behaviour {
public:
    int fixedSteps = 0;

protected:
    void FixedUpdate(float) override { ++fixedSteps; }
};

// Simulates nothing, so it shows only how often the engine drives physics.
class FakePhysics : public PhysicsStepper {
public:
    int steps = 0;
    void Step(float) override { ++steps; }
    void DispatchContacts() override {}
};

} // namespace

TEST(Engine, FixedStepsPerFrameFollowTheAccumulatorAndTheCap)
{
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::vector<int> stepsPerFrame;
    };
    // A step is 0.02 seconds. A frame of 0.05 gives two steps and keeps 0.01, which with the next
    // 0.01 makes a third. The 5 second stall is cut to 0.25, worth twelve steps, of which eight
    // run; the rest is dropped, so the next frame gives just one. At 60 Hz the sixth frame ends at
    // 0.1, exactly five steps, where rounding must not lose one.
    const Case cases[] = {
        {"one step a frame", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"half steps accumulate", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
        {"long frame, remainder carried", {0.05, 0.01}, {2, 1}},
        {"60 Hz frames", {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60}, {0, 1, 1, 1, 1, 1}},
        {"a stall is clamped and capped, the backlog dropped", {5.0, 0.02}, {8, 1}},
        {"zero and negative frames", {0.0, -1.0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Engine engine(scene);
        FakePhysics physics;
        engine.SetPhysics(&physics);
        StepCounter& counter = scene.CreateObject().AddComponent<StepCounter>();
        int total = 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const int steps = engine.Frame(c.frames[i]);
            EXPECT_EQ(steps, c.stepsPerFrame[i]) << "frame " << i;
            total += steps;
        }
        EXPECT_EQ(counter.fixedSteps, total);
        EXPECT_EQ(physics.steps, total);
    }
}

TEST(Engine, TimeFollowsTheClampedFrameAndTheClock)
{
    Scene scene;
    // The clock starts at 100 rather than 0, which shows that realtimeSinceStartup counts from the
    // starting reading.
    VirtualClock clock(100);
    scene.SetClock(clock);
    Engine engine(scene);
    clock.Advance(0.5);
    engine.Frame(0.5);
    EXPECT_FLOAT_EQ(scene.time.deltaTime, 0.25f);   // clamped
    EXPECT_DOUBLE_EQ(scene.time.time, 0.25);
    EXPECT_FLOAT_EQ(scene.time.realtimeSinceStartup, 0.5f);
    EXPECT_EQ(scene.time.frameCount, 1);
}

namespace {

class UpdateCounter : public Behaviour {
public:
    int updates = 0;

protected:
    void Update(float) override { ++updates; }
};

struct CountingSystem : FrameSystem {
    int before = 0;
    int after = 0;
    void BeforeUpdate(float) override { ++before; }
    void AfterUpdate(float) override { ++after; }
};

} // namespace

TEST(Engine, AHeldFrameRunsOnlyTheSystemsThatRunWhileHeldAndFreesTheDestroyed)
{
    Scene scene;
    Engine engine(scene);
    FakePhysics physics;
    engine.SetPhysics(&physics);
    CountingSystem service;
    CountingSystem sceneMachinery;
    engine.AddSystem(service);
    engine.AddSystem(sceneMachinery, WhileHeld::Stops);
    GameObject& object = scene.CreateObject();
    StepCounter& steps = object.AddComponent<StepCounter>();
    UpdateCounter& updates = object.AddComponent<UpdateCounter>();
    GameObject& doomed = scene.CreateObject();
    const Ref<GameObject> late = scene.CreateObject();
    scene.Destroy(*late.Get(), 0.1f);
    engine.Frame(0.02);
    ASSERT_EQ(steps.fixedSteps, 1);

    engine.holdScene = true;
    scene.Destroy(doomed);
    // Ten frames add up to 0.2 seconds, twice the delay set for late, so only a stopped game clock
    // can keep it alive.
    for (int i = 0; i < 10; ++i) engine.Frame(0.02);
    EXPECT_EQ(steps.fixedSteps, 1);
    EXPECT_EQ(updates.updates, 1);
    EXPECT_EQ(physics.steps, 1);
    EXPECT_EQ(service.before, 11);
    EXPECT_EQ(service.after, 11);
    EXPECT_EQ(sceneMachinery.before, 1);
    EXPECT_EQ(sceneMachinery.after, 1);
    EXPECT_DOUBLE_EQ(scene.time.time, 0.02);   // game time stands still: the delayed destroy waits
    EXPECT_TRUE(late);

    engine.holdScene = false;
    // This frame gives a single step: time that went by while held must not come back as a
    // backlog.
    engine.Frame(0.02);
    EXPECT_EQ(steps.fixedSteps, 2);
    EXPECT_EQ(updates.updates, 2);
    EXPECT_EQ(sceneMachinery.before, 2);
}
