#include "platform/world/World.h"

namespace gw {

World::World(const WorldSetup& setup)
    : clock(setup.clock), ads(setup.promotedPackageIds), writePoses(setup.writePoses), sound(setup.audio)
{
    scene.SetClock(clock);
    scene.services.Set<GameSpeed>(&speed);
    scene.services.Set<Screen>(&screen);
    scene.services.Set<Input>(&input);
    scene.services.Set<AnimationSystem>(&animation);
    scene.services.Set<AudioDevice>(&setup.audio);
    scene.services.Set<AudioMix>(&mix);
    scene.services.Set<SystemServices>(&setup.system);
    scene.services.Set<MainThreadQueue>(&queue);
    scene.services.Set<RewardedAdNetwork>(&ads.rewarded);
    scene.services.Set<PlacementAdNetwork>(&ads.placements);
    scene.services.Set<CanvasInput>(&canvasInput);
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
    // A held scene has no game speed to run at: the video over it plays one frame a frame.
    const int frames = held ? 1 : speed.Current();   // a press of the speed button counts from the next one
    const double seconds = clock.BeginFrame(virtualSeconds, held);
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
