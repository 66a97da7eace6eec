#pragma once
// The search for battles that never end: plays a level over many seeds with the random player
// and keeps every battle that is still open after a generous limit, with where each remaining orc
// stands and how long it has not moved. A battle with a budget spent and no orc able to reach the
// gate or be reached stays open for ever; this finds where that happens.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/OrcWatch.h"

namespace gw::sim {

class BattleRunner;

struct StuckBattle {
    int level = 0;
    std::uint64_t seed = 0;
    double gameSeconds = 0;
    int enemyGold = 0;
    float castleEnergy = 0;
    int warriors = 0;
    std::vector<StandingOrc> orcs;
};

// Every level's budget is spent within two minutes of game time and an unopposed wave walks to
// the gate within one: a battle still open after this long is stuck.
constexpr double StuckAfterSeconds = 900;

// Plays one battle of `level` with the random player drawing from `seed` (the game's random source
// gets the same seed); empty when it comes to a result within `limitSeconds`. The runner is left
// on the level menu, ready for the next battle.
std::optional<StuckBattle> PlayLookingForStuck(BattleRunner& runner, int level, std::uint64_t seed,
                                               double limitSeconds = StuckAfterSeconds);

// A few lines for people: the battle, then one line per remaining orc.
std::string Describe(const StuckBattle& battle);

} // namespace gw::sim
