#include "sim/HeadlessWorld.h"

#include "content/GameScene.h"
#include "links/LinkConfig.h"

namespace gw::sim {

HeadlessWorld::HeadlessWorld(const std::filesystem::path& dataFolder)
    : World({.clock = ClockKind::Virtual,
             .audio = audio,
             .system = system,
             .promotedPackageIds = config::SiblingGamePromotions(),
             .writePoses = false})
{
    std::filesystem::create_directories(dataFolder);
    system.dataPath = dataFolder.string() + "/";
}

bool HeadlessWorld::Build(const std::filesystem::path& contentFolder, std::string& error)
{
    return BuildGameScene(scene, contentFolder.string(), error);
}

} // namespace gw::sim
