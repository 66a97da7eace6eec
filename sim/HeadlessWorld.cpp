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
    std::error_code ignored;   // a folder that cannot be made leaves the progress unsaved, as in the game
    std::filesystem::create_directories(dataFolder, ignored);
    system.dataPath = dataFolder.string() + "/";
}

bool HeadlessWorld::Build(const std::filesystem::path& contentFolder, std::string& error)
{
    return BuildGameScene(scene, contentFolder.string(), error);
}

} // namespace gw::sim
