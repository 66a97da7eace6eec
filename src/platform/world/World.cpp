#include "platform/world/World.h"

namespace gw {

World::World(const WorldSetup& setup)
    : clock(setup.clock), ads(setup.promotedPackageIds), sound(setup.audio)
{
    scene.SetClock(clock);
    scene.services.Set<Screen>(&screen);
    scene.services.Set<Input>(&input);
    scene.services.Set<AnimationSystem>(&animation);
    scene.services.Set<AudioDevice>(&setup.audio);
    scene.services.Set<SystemServices>(&setup.system);
    scene.services.Set<MainThreadQueue>(&queue);
    scene.services.Set<RewardedAdNetwork>(&ads.rewarded);
    scene.services.Set<PlacementAdNetwork>(&ads.placements);
    animation.writePoses = setup.writePoses;
    engine.SetPhysics(&physics);
    engine.AddSystem(queue);
    ads.AddTo(engine);
    engine.AddSystem(canvasInput);
    engine.AddSystem(animation, WhileHeld::Stops);
    engine.AddSystem(setup.audio, WhileHeld::Stops);
}

World::~World()
{
    ads.RemoveFrom(engine);
}

int World::Frame(double virtualSeconds)
{
    // A video opened or closed during the last frame holds or frees the scene from this one on.
    const bool held = ads.overlay.IsOpen();
    if (held != engine.holdScene) {
        if (held) {
            sound.PauseAll();
        } else {
            sound.ResumeAll();
        }
        engine.holdScene = held;
    }
    const int steps = engine.Frame(clock.BeginFrame(virtualSeconds, held));
    input.BeginFrame();
    return steps;
}

} // namespace gw
