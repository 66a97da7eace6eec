// Battles that never end: the random player taps about on every level and no battle may stay open
// past the generous limit of the search. A short look here, one seed a level; the long search, 50
// seeds a level, has the label `stuck` (tests/stuck/).
#include <gtest/gtest.h>

#include "battle/LevelTable.h"
#include "sim/SimFixture.h"
#include "sim/StuckSearch.h"
#include "support/ScratchFolder.h"

namespace gw::testing {
namespace {

constexpr std::uint64_t Seed = 1001;

struct StuckBattles : ::testing::TestWithParam<int> {};

TEST_P(StuckBattles, NoneStaysOpen)
{
    const std::filesystem::path data = test::ScratchFolder() / "data";
    UnlockEveryLevel(data);
    GameOnHeadlessWorld game(data);
    if (const auto stuck = sim::PlayLookingForStuck(*game.runner, GetParam(), Seed)) ADD_FAILURE() << sim::Describe(*stuck);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StuckBattles, ::testing::Range(FirstLevel, LastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "level" + (param.param < 0 ? std::string("T") : std::to_string(param.param));
                         });

} // namespace
} // namespace gw::testing
