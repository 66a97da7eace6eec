#include "platform/world/World.h"

namespace gw {

World::World(const WorldSetup& setup)
    : clock(setup.clock), ads(setup.promotedPackageIds)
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
    engine.AddSystem(animation);
    engine.AddSystem(setup.audio);
}

World::~World()
{
    ads.RemoveFrom(engine);
}

int World::Frame(double virtualSeconds)
{
    const int steps = engine.Frame(clock.BeginFrame(virtualSeconds));
    input.BeginFrame();
    return steps;
}

} // namespace gw
