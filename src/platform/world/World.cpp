#include "platform/world/World.h"

namespace gw {

World::World(const WorldSetup& setup)
    : clock(setup.clock), ads(setup.promotedPackageIds), writePoses(setup.writePoses)
{
    scene.SetClock(clock);
    scene.services.Set<GameSpeed>(&speed);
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
    const int frames = speed.Current();   // a press of the speed button counts from the next one
    const double seconds = clock.BeginFrame(virtualSeconds);
    int steps = 0;
    for (int i = 0; i < frames; ++i) {
        if (i > 0) clock.BeginFollowingFrame(seconds);
        // Only the last frame is drawn; clip times advance in every one either way.
        animation.writePoses = writePoses && i + 1 == frames;
        steps += engine.Frame(seconds);
        input.BeginFrame();
    }
    return steps;
}

} // namespace gw
