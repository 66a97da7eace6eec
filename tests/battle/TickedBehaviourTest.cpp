#include <gtest/gtest.h>

#include <vector>

#include "battle/CanvasUI.h"
#include "battle/TickedBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace gw;

namespace {

// Notes the delta of every tick, frame by frame.
class TickProbe : public TickedBehaviour {
public:
    std::vector<float>* ticks = nullptr;   // shared with its clones

protected:
    void Tick(float deltaSeconds) override { ticks->push_back(deltaSeconds); }
};

// Restores the controller's tick choice, a static flag, whatever the test does.
struct FixedTick {
    explicit FixedTick(bool value) { CanvasUI::isFixed = value; }
    ~FixedTick() { CanvasUI::isFixed = false; }
};

} // namespace

TEST(TickedBehaviour, TicksOncePerFrameOrOncePerFixedStepAsIsFixedChooses)
{
    // Fixed steps of 1/8 s; the frames owe none, one, then two of them.
    const std::vector<double> frames = {0.0625, 0.0625, 0.25};
    struct Case {
        const char* name;
        bool isFixed;
        std::vector<std::vector<float>> ticksPerFrame;
    };
    const Case cases[] = {
        {"per frame, with the frame's delta", false, {{0.0625f}, {0.0625f}, {0.25f}}},
        {"per fixed step, with the step's delta", true, {{}, {0.125f}, {0.125f, 0.125f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedTick fixed(c.isFixed);
        Scene scene;
        Engine engine(scene);
        engine.fixedStepSeconds = 0.125;
        std::vector<float> originalTicks, cloneTicks;
        TickProbe& original = scene.CreateObject().AddComponent<TickProbe>();
        original.ticks = &originalTicks;
        // Clones copy their components: the copy must tick by the same rule.
        TickProbe& clone = scene.Instantiate(original);
        clone.ticks = &cloneTicks;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            originalTicks.clear();
            cloneTicks.clear();
            engine.Frame(frames[i]);
            EXPECT_EQ(originalTicks, c.ticksPerFrame[i]);
            EXPECT_EQ(cloneTicks, c.ticksPerFrame[i]);
        }
    }
}
