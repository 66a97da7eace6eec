#pragma once
// The game's own scene, built from the build's generated content on a headless world, for tests
// that play it the way the runner does: whole battles, the level menu, the battle screen's buttons.

#include <filesystem>
#include <memory>

#include "battle/CanvasUI.h"
#include "sim/BattleRunner.h"
#include "sim/HeadlessWorld.h"

namespace gw::testing {

// The build's content folder (generated models, sounds and sprites beside the scene files).
std::filesystem::path BuiltContent();

// A progress file in `dataFolder` that unlocks every level, the training level's tutorial done,
// written as the game writes it.
void UnlockEveryLevel(const std::filesystem::path& dataFolder);

struct GameOnHeadlessWorld {
    // Builds the scene over `dataFolder`; fails the test when the content does not load.
    explicit GameOnHeadlessWorld(const std::filesystem::path& dataFolder);
    // Frames without a player for `seconds` of game time.
    void RunFor(double seconds);

    sim::HeadlessWorld world;
    CanvasUI* ui = nullptr;
    std::unique_ptr<sim::BattleRunner> runner;
};

} // namespace gw::testing
