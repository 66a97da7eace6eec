#include "sim/HeadlessWorld.h"

#include "content/GameScene.h"

namespace gw::sim {

HeadlessWorld::HeadlessWorld(const std::filesystem::path& dataFolder)
{
    std::filesystem::create_directories(dataFolder);
    system.dataPath = dataFolder.string() + "/";
    scene.SetClock(clock);
    scene.services.Set<Screen>(&screen);
    scene.services.Set<Input>(&input);
    scene.services.Set<AudioDevice>(&audio);
    scene.services.Set<AnimationSystem>(&animation);
    scene.services.Set<SystemServices>(&system);
    scene.services.Set<MainThreadQueue>(&queue);
    scene.services.Set<RewardedAdNetwork>(&ads.rewarded);
    scene.services.Set<PlacementAdNetwork>(&ads.placements);
    // The same systems in the same order as the desktop game, so a frame runs alike in both.
    engine.SetPhysics(&physics);
    engine.AddSystem(queue);
    ads.AddTo(engine);
    engine.AddSystem(canvasInput);
    engine.AddSystem(animation);
    // Nobody looks: the clips still run, their poses are not written.
    animation.writePoses = false;
    engine.AddSystem(audio);
}

HeadlessWorld::~HeadlessWorld()
{
    ads.RemoveFrom(engine);
}

bool HeadlessWorld::Build(const std::filesystem::path& contentFolder, std::string& error)
{
    return BuildGameScene(scene, contentFolder.string(), error);
}

void HeadlessWorld::Frame(double seconds)
{
    clock.Advance(seconds);
    engine.Frame(seconds);
    input.BeginFrame();
}

} // namespace gw::sim
