/*
 * Plays one battle with the seeded random player and, if it is still open at the time limit,
 * records how it stood. The random player is wrapped in a WatchedPlayer together with an OrcWatch,
 * which afterwards supplies the orcs still standing. The runner then goes back to the level menu,
 * so one runner can serve a series of calls.
 */
#include "sim/StuckSearch.h"

#include <stdexcept>

#include "battle/CanvasUI.h"
#include "sim/BattleRunner.h"
#include "sim/PlayerView.h"
#include "sim/RandomPlayer.h"

namespace gw::sim {

std::optional<StuckBattle> PlayLookingForStuck(BattleRunner& runner, int level, std::uint64_t seed, double limitSeconds)
{
    // A level that fails to start throws, since an empty result would wrongly read as a battle
    // that ended.
    if (runner.Start(level, seed) != StartOutcome::Started) {
        throw std::runtime_error("level " + std::to_string(level) + " did not start");
    }
    RandomPlayer random(seed);
    OrcWatch watch;
    WatchedPlayer player(random, watch);
    const BattleReport report = runner.Play(player, {limitSeconds, 0});
    std::optional<StuckBattle> stuck;
    if (report.result == "Open") {
        const CanvasUI& ui = runner.View().Ui();
        // The figures are copied out of the battle screen before ReturnToMenu leaves the battle.
        stuck = StuckBattle{level, seed, report.gameSeconds, ui.enemyGold, ui.castleEnergy,
                            static_cast<int>(ui.listWarrior.size()), watch.Standing()};
    }
    if (!runner.ReturnToMenu()) throw std::runtime_error("the level menu did not come back after level " + std::to_string(level));
    return stuck;
}

std::string Describe(const StuckBattle& b)
{
    // Seconds and castle energy are cut to whole numbers, so 900.9 prints as 900 and a castle at
    // 0.4 prints as 0.
    std::string text = "level " + std::to_string(b.level) + ", seed " + std::to_string(b.seed) + ": open after " +
                       std::to_string(static_cast<int>(b.gameSeconds)) + " s, enemy gold " + std::to_string(b.enemyGold) +
                       ", castle " + std::to_string(static_cast<int>(b.castleEnergy)) + ", warriors " +
                       std::to_string(b.warriors) + ", orcs " + std::to_string(b.orcs.size()) + "\n";
    for (const StandingOrc& orc : b.orcs) text += "  " + Describe(orc) + "\n";
    return text;
}

} // namespace gw::sim
