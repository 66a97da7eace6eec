#pragma once
// Keeps the books of one battle by watching the battle controller: waves released, orcs sent and
// killed, warriors placed, lost and their price, the gold, the castle's energy over time and the
// powers fired. It only reads. The controller watches its own battle every tick for the report
// card; the headless runner watches the same books after every frame as well, so both reports
// come from one set of figures.

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/BattleReport.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;
class EnemyWarrior;
class Warrior;

class BattleBooks {
public:
    // The battle has just been set up: its level, gold and rosters are the starting point.
    void Begin(const CanvasUI& ui, double startSeconds);
    // Watching again at the same moment adds nothing, so two watchers may share the books.
    void Observe(const CanvasUI& ui, double nowSeconds);
    // The report as of now, ending at `nowSeconds` with `result`.
    BattleReport Report(const CanvasUI& ui, const std::string& result, double nowSeconds) const;

    bool Begun() const { return begun; }
    int Waves() const { return report.waves; }

private:
    void SampleEnergy(float energy, double nowSeconds);
    template <class Unit>
    static bool SameRoster(const std::vector<Ref<Unit>>& roster, const std::vector<ObjectId>& last);
    // Finds the units new to the books and the ones gone from the rosters since the latest look.
    void LookUpRosters(const CanvasUI& ui);

    // A unit on the field, by kind, with the last sight that found it on its roster: a unit the
    // latest sight missed has left the field. One lookup per unit and sight, on every tick.
    struct OnField {
        std::string kind;
        unsigned long seenAt = 0;
    };
    template <class Unit>
    static void Settle(std::unordered_map<Ref<Unit>, OnField>& onField, unsigned long sight,
                       std::map<std::string, int>& gone);

    BattleReport report;
    bool begun = false;
    double startSeconds = 0;
    int startGold = 0;
    std::optional<double> lastWaveStamp;
    unsigned long sights = 0;
    std::unordered_map<Ref<EnemyWarrior>, OnField> orcsOnField;
    std::unordered_map<Ref<Warrior>, OnField> placedOnField;
    std::unordered_set<Ref<Warrior>> warriorsSeen;
    // The rosters as the latest sight found them. A roster the same, member for member, finds no
    // unit new to the books and misses none, so it is not looked up again.
    std::vector<ObjectId> lastOrcs;
    std::vector<ObjectId> lastWarriors;
};

// One to three stars for a won battle by the castle's energy at its end: three at full energy,
// two above half, one otherwise.
int StarsForEnergy(float energyEnd, float energyMax);

} // namespace gw
