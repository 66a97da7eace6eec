#pragma once
// Keeps the books of one battle for its report by watching the battle controller after every
// frame: waves released, orcs sent and killed, warriors placed and their price, the gold, the
// castle's energy and the powers fired. It only reads; the players never see it.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Ref.h"
#include "sim/BattleReport.h"

namespace gw {
class CanvasUI;
class EnemyWarrior;
class Warrior;
} // namespace gw

namespace gw::sim {

class BattleObserver {
public:
    // The battle has just been set up: its level, gold and rosters are the starting point.
    void Begin(const CanvasUI& ui, std::uint64_t seed, double startSeconds);
    void Observe(const CanvasUI& ui);
    // The report as of now, ending at `nowSeconds` with `result`.
    BattleReport Report(const CanvasUI& ui, const std::string& result, double nowSeconds) const;

    int Waves() const { return report.waves; }

private:
    BattleReport report;
    double startSeconds = 0;
    int startGold = 0;
    std::optional<double> lastWaveStamp;
    std::unordered_map<Ref<EnemyWarrior>, std::string> orcsOnField;   // by kind
    std::unordered_set<Ref<Warrior>> warriorsSeen;
};

} // namespace gw::sim
