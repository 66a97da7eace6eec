/*
 * Writes the progress file, then joins scene, UI and runner; a test wanting every level unlocked
 * writes the file before building the game over that folder.
 */
#include "sim/SimFixture.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/persistence/ProgressFile.h"

namespace gw::testing {

std::filesystem::path BuiltContent()
{
    return GATEWARDEN_BUILT_CONTENT;
}

void UnlockEveryLevel(const std::filesystem::path& dataFolder)
{
    std::filesystem::create_directories(dataFolder);
    GameData all;
    all.maxLevel = 14;
    all.okLevel = 13;
    all.isCompleteLevel1 = true;
    // A failed save returns from this function only; the caller runs on.
    ASSERT_TRUE(SaveProgress((dataFolder / "gm.dat").string(), all));
}

GameOnHeadlessWorld::GameOnHeadlessWorld(const std::filesystem::path& dataFolder) : world(dataFolder)
{
    std::string error;
    EXPECT_TRUE(world.Build(BuiltContent(), error)) << error;
    ui = world.scene.FindObjectOfType<CanvasUI>(true);
    // The EXPECT above does not stop construction, so this throw keeps the runner from
    // dereferencing null.
    if (!ui) throw std::runtime_error("the game's scene did not load: " + error);
    runner = std::make_unique<sim::BattleRunner>(world, *ui);
}

void GameOnHeadlessWorld::RunFor(double seconds)
{
    // The condition never holds, leaving the time limit to end the run.
    runner->RunUntil([] { return false; }, seconds);
}

} // namespace gw::testing
