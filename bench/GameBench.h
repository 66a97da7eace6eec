#pragma once
// What the benchmarks that play the game's scene share: the build's content beside the program, a
// data folder whose progress file unlocks every level, and the scene built on a headless world.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/CanvasUI.h"
#include "content/ContentFolder.h"
#include "platform/core/Scene.h"
#include "platform/persistence/ProgressFile.h"
#include "sim/BattleRunner.h"
#include "sim/HeadlessWorld.h"

namespace gw::bench {

// The content folder beside the program; exits with a message when there is none.
inline std::string ContentFolder()
{
    std::string error;
    const std::string folder = FindProgramContentFolder("", error);
    if (folder.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    return folder;
}

// A folder of its own in the temporary folder, every level unlocked; removed with the object.
class UnlockedDataFolder {
public:
    explicit UnlockedDataFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        GameData all;
        all.maxLevel = 14;
        all.okLevel = 13;
        all.isCompleteLevel1 = true;
        SaveProgress((path / "gm.dat").string(), all);
    }
    ~UnlockedDataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    UnlockedDataFolder(const UnlockedDataFolder&) = delete;
    UnlockedDataFolder& operator=(const UnlockedDataFolder&) = delete;
    std::filesystem::path path;
};

struct Game {
    explicit Game(const std::filesystem::path& dataFolder) : world(dataFolder)
    {
        std::string error;
        if (!world.Build(ContentFolder(), error)) {
            std::fprintf(stderr, "the game's content cannot be loaded: %s\n", error.c_str());
            std::exit(2);
        }
        ui = world.scene.FindObjectOfType<CanvasUI>(true);
        runner = std::make_unique<sim::BattleRunner>(world, *ui);
    }
    void RunFor(double seconds)
    {
        runner->RunUntil([] { return false; }, seconds);
    }
    sim::HeadlessWorld world;
    CanvasUI* ui = nullptr;
    std::unique_ptr<sim::BattleRunner> runner;
};

} // namespace gw::bench
