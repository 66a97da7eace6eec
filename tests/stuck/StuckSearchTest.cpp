// The long search for battles that never end: 50 seeds of the random player on every level, in
// blocks of ten seeds, one block per test so that they run side by side. A failure names the level
// and seed and where each remaining orc stands; replay it with
// `gatewarden-sim --level L --seed S --player random --data-dir DIR` (DIR unlocking the level).
#include <gtest/gtest.h>

#include "battle/LevelTable.h"
#include "sim/SimFixture.h"
#include "sim/StuckSearch.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

constexpr int SeedsPerLevel = 50;
constexpr int SeedsPerTest = 10;

struct Block {
    int level;
    int firstSeed;
};

void PrintTo(const Block& b, std::ostream* out) { *out << "level " << b.level << " from seed " << b.firstSeed; }

struct StuckSearch : ::testing::TestWithParam<Block> {};

TEST_P(StuckSearch, NoBattleStaysOpen)
{
    const Block& block = GetParam();
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    for (int seed = block.firstSeed; seed < block.firstSeed + SeedsPerTest; ++seed) {
        const auto stuck = sim::PlayLookingForStuck(*game.runner, block.level, static_cast<std::uint64_t>(seed));
        if (stuck) ADD_FAILURE() << sim::Describe(*stuck);
    }
}

std::vector<Block> EveryLevelInBlocks()
{
    std::vector<Block> blocks;
    for (int level = FirstLevel; level <= LastLevel; ++level) {
        for (int seed = 1; seed <= SeedsPerLevel; seed += SeedsPerTest) blocks.push_back({level, seed});
    }
    return blocks;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StuckSearch, ::testing::ValuesIn(EveryLevelInBlocks()),
                         [](const ::testing::TestParamInfo<Block>& param) {
                             const int level = param.param.level;
                             return "level" + (level < 0 ? std::string("T") : std::to_string(level)) + "_seeds" +
                                    std::to_string(param.param.firstSeed);
                         });

} // namespace
} // namespace gw::testing
