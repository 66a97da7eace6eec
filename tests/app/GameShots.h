#pragma once
// The game's own frames as a player would see them, drawn by the game from a data folder that has
// every level unlocked, kept in the build's render-images folder for people to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameProcess.h"
#include "platform/persistence/GameData.h"
#include "platform/persistence/ProgressFile.h"

namespace gw::testing {

// Pixels of a box that differ clearly between two pictures of the same size.
inline int ChangedPixels(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char *p = a.At(x, y), *q = b.At(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90 ? 1 : 0;
        }
    }
    return changed;
}

// Every level open, none completed, the tutorial done: what a player who got this far has.
inline std::filesystem::path UnlockedDataFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(GATEWARDEN_TEST_OUTPUT) / "stage-data" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    gw::GameData data;
    data.maxLevel = 14;
    data.isCompleteLevel1 = true;
    EXPECT_TRUE(gw::SaveProgress((folder / gw::ProgressFileName).string(), data));
    return folder;
}

// A data folder without progress: what a new player has, only the training level open and its
// tutorial ahead.
inline std::filesystem::path NewPlayerDataFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(GATEWARDEN_TEST_OUTPUT) / "stage-data" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs the game with `arguments`, a fixed seed and the progress in `data` (and `environment`,
// VAR=value words, before the command); its last frame, kept as `folder`/`name`.png.
inline Picture ShootWith(const std::filesystem::path& data, const std::string& folder, const std::string& name,
                         const std::string& arguments, const std::string& environment = "")
{
    const std::filesystem::path shots = std::filesystem::path(GATEWARDEN_TEST_OUTPUT) / folder;
    std::filesystem::create_directories(shots);
    const std::filesystem::path shot = shots / (name + ".png");
    std::filesystem::remove(shot);
    const RunResult run = RunGame(arguments + " --seed 7 --data-dir '" + data.string() + "' --screenshot '" +
                                  shot.string() + "'", environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The game's own log lines start with their level; the sound library's complaints do not.
    EXPECT_EQ(("\n" + run.output).find("\nerror:"), std::string::npos) << run.output;
    Picture picture = LoadPicture(shot.string());
    EXPECT_FALSE(picture.Empty()) << shot;
    return picture;
}

// The same over a data folder with every level open.
inline Picture Shoot(const std::string& folder, const std::string& name, const std::string& arguments,
                     const std::string& environment = "")
{
    return ShootWith(UnlockedDataFolder(name), folder, name, arguments, environment);
}

} // namespace gw::testing
