/*
 * Turns the controller's frame-by-frame state into running totals by comparing each look with what
 * the last one left behind. Begin clears the totals and takes the starting values, then makes the
 * first look itself; Observe must follow once per frame, since an orc that came and went between
 * two looks would be counted neither as sent nor as killed. Report fills in the end figures on a
 * copy, so it may be asked for in mid-battle without disturbing the count.
 */
#include "sim/BattleObserver.h"

#include <algorithm>
#include <array>

#include "battle/CanvasUI.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw::sim {

namespace {

// The template name of each unit kind, in the game's kind order: its clones carry the name.
constexpr std::array<const char*, CanvasUI::UnitKindCount> KindTemplateNames = {"heavy", "archer", "cavalry", "elf"};

// Pairs a controller flag with its report name; the member pointer lets Observe test them all in
// one loop.
struct Power {
    bool CanvasUI::*flag;
    const char* name;
};
constexpr std::array<Power, 6> Powers = {{{&CanvasUI::isHornClick, "horn"},
                                          {&CanvasUI::isFireClick, "fire"},
                                          {&CanvasUI::isRocksClick, "rocks"},
                                          {&CanvasUI::isWaterFallClick, "waterFall"},
                                          {&CanvasUI::isArcherClick, "archers"},
                                          {&CanvasUI::isElfArcherClick, "elfArchers"}}};

} // namespace

void BattleObserver::Begin(const CanvasUI& ui, std::uint64_t seed, double start)
{
    report = {};
    report.level = ui.level();
    report.seed = seed;
    startSeconds = start;
    startGold = ui.gold;
    // Taken before the first Observe, so that the stamp left by the set-up is not counted as a
    // wave.
    lastWaveStamp = ui.previousTime;
    orcsOnField.clear();
    warriorsSeen.clear();
    // Zero entries make a kind that was never placed show up as 0 instead of being absent.
    for (const char* name : KindTemplateNames) report.placed[name] = 0;
    for (const Ref<EnemyWarrior>& orc : ui.listFirstEnemyWarrior) {
        if (!orc) continue;
        report.orcsSent[orc->gameObject().name] = 0;
        report.orcsKilled[orc->gameObject().name] = 0;
    }
    // Must be set before Observe, which only lowers it: a minimum started from the cleared report
    // would not be this battle's.
    report.castleEnergyMin = ui.castleEnergy;
    Observe(ui);
}

void BattleObserver::Observe(const CanvasUI& ui)
{
    // A wave restamps the wave timer while the battle runs; a pause restamps it too, but paused.
    if (!ui.IsPause() && ui.previousTime != lastWaveStamp) ++report.waves;
    // Followed during a pause too, otherwise the pause's stamp would count as a wave on the first
    // running frame.
    lastWaveStamp = ui.previousTime;

    // Orcs leave their roster only by dying while the battle lasts.
    std::unordered_set<Ref<EnemyWarrior>> present(ui.listEnemyWarrior.begin(), ui.listEnemyWarrior.end());
    for (auto it = orcsOnField.begin(); it != orcsOnField.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        // The kind comes from the map's own copy of the name, so the departed orc is not touched.
        ++report.orcsKilled[it->second];
        it = orcsOnField.erase(it);
    }
    for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) {
        if (!orc || orcsOnField.contains(orc)) continue;
        const std::string& kind = orc->gameObject().name;
        orcsOnField.emplace(orc, kind);
        ++report.orcsSent[kind];
    }

    // Placed warriors are clones of the four kinds' templates; the powers' troops come free.
    for (const Ref<Warrior>& unit : ui.listWarrior) {
        // Units are never taken out of the set, so each is counted and priced once however many
        // frames it stands.
        if (!unit || !warriorsSeen.insert(unit).second) continue;
        for (int kind = 0; kind < CanvasUI::UnitKindCount; ++kind) {
            const char* name = KindTemplateNames[static_cast<std::size_t>(kind)];
            if (unit->gameObject().name != name) continue;
            ++report.placed[name];
            report.goldSpent += CanvasUI::GoldCost[static_cast<std::size_t>(kind)];
        }
    }

    report.castleEnergyMin = std::min(report.castleEnergyMin, ui.castleEnergy);
    for (const Power& power : Powers) {
        // A flag may stay up for many frames; the search keeps one entry per power, in the order
        // they were first seen.
        if (ui.*power.flag && std::find(report.powersUsed.begin(), report.powersUsed.end(), power.name) ==
                                   report.powersUsed.end()) {
            report.powersUsed.push_back(power.name);
        }
    }
}

BattleReport BattleObserver::Report(const CanvasUI& ui, const std::string& result, double nowSeconds) const
{
    BattleReport r = report;
    r.result = result;
    r.gameSeconds = nowSeconds - startSeconds;
    r.enemyGoldLeft = ui.enemyGold;
    // Spending is added back to get the income: from 100 gold at the start, 60 spent and 90 left,
    // 90 - 100 + 60 gives 50 earned.
    r.goldEarned = ui.gold - startGold + r.goldSpent;
    r.goldLeft = ui.gold;
    r.castleEnergyEnd = ui.castleEnergy;
    return r;
}

} // namespace gw::sim
