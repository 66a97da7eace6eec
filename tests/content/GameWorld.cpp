#include "content/GameWorld.h"

#include "content/GameScene.h"

namespace gw::testing {

GameWorld::GameWorld(const std::filesystem::path& dataFolder)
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
    engine.SetPhysics(&physics);
    engine.AddSystem(queue);
    ads.AddTo(engine);
    engine.AddSystem(animation);
    engine.AddSystem(audio);
}

GameWorld::~GameWorld()
{
    ads.RemoveFrom(engine);
}

bool GameWorld::Build(const std::filesystem::path& contentFolder, std::string& error)
{
    return BuildGameScene(scene, contentFolder.string(), error);
}

void GameWorld::Frame(double seconds)
{
    input.BeginFrame();
    clock.Advance(seconds);
    engine.Frame(seconds);
}

} // namespace gw::testing
