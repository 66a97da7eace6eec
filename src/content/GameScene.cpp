#include "content/GameScene.h"

#include "content/AssetLoaders.h"
#include "content/ContentTypes.h"
#include "content/GameSceneChecks.h"
#include "content/PlacementAids.h"
#include "content/StationaryStage.h"
#include "content/UnitShadows.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/canvas/Input.h"
#include "platform/core/Scene.h"
#include "platform/loading/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene3d/Screen.h"
#include "platform/services/SystemServices.h"

namespace gw {

namespace {

constexpr const char* MainFile = "scene/main.json";

// Components register with their services when they wake, which loading does: a service set later
// would never see them.
std::string MissingService(const Scene& scene)
{
    const Services& s = scene.services;
    if (!s.Get<Screen>()) return "Screen";
    if (!s.Get<Input>()) return "Input";
    if (!s.Get<AudioDevice>()) return "AudioDevice";
    if (!s.Get<AnimationSystem>()) return "AnimationSystem";
    if (!s.Get<PhysicsWorld>()) return "PhysicsWorld";
    if (!s.Get<SystemServices>()) return "SystemServices";
    return {};
}

} // namespace

bool BuildGameScene(Scene& scene, const std::string& contentFolder, std::string& error, AssetPrefetch* prefetch)
{
    if (const std::string missing = MissingService(scene); !missing.empty()) {
        error = std::string(MainFile) + ": the scene's " + missing + " service must be set before loading";
        return false;
    }
    TypeRegistry types;
    RegisterAllTypes(types);
    // Assets are shared by everything made from them; the cache may go once loading is done.
    AssetCache assets;
    SetContentLoaders(assets, contentFolder, prefetch);
    SceneLoader loader(scene, types, assets, contentFolder);
    loader.instantiateModel = [&assets](GameObject& object, const std::string& path) {
        InstantiateModel(object, path, assets);
    };

    const SceneLoader::Result result = loader.LoadFile(MainFile);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    RootFiles files;
    for (std::size_t i = 0; i < result.roots.size(); ++i) files[result.roots[i]] = result.rootFiles[i];

    const PlacementFault placement = ApplyPlacementAids(scene);
    const std::string fault =
        placement.object ? Located(files, *placement.object, placement.what) : CheckGameScene(scene, files);
    if (!fault.empty()) {
        for (GameObject* root : result.roots) scene.Destroy(*root);
        error = fault;
        return false;
    }
    MarkStationaryStages(scene);
    GiveUnitsBlobShadows(scene);
    return true;
}

} // namespace gw
