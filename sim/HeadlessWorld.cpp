#include "sim/HeadlessWorld.h"

#include "content/GameScene.h"
#include "links/LinkConfig.h"
#include "units/UnitHealthBars.h"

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
    if (!BuildGameScene(scene, contentFolder.string(), error)) return false;
    // The bars are screen geometry and nothing here draws: their behaviour stays off, whatever the
    // settings say about the object they are on.
    if (UnitHealthBars* bars = scene.FindObjectOfType<UnitHealthBars>(true)) bars->SetEnabled(false);
    return true;
}

} // namespace gw::sim
