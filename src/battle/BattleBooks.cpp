#include "battle/BattleBooks.h"

#include <algorithm>
#include <array>

#include "battle/CanvasUI.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

// The template name of each unit kind, in the game's kind order: its clones carry the name.
constexpr std::array<const char*, CanvasUI::UnitKindCount> KindTemplateNames = {"heavy", "archer", "cavalry", "elf"};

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

void BattleBooks::Begin(const CanvasUI& ui, double start)
{
    report = {};
    begun = true;
    report.level = ui.level();
    startSeconds = start;
    startGold = ui.gold;
    lastWaveStamp = ui.previousTime;
    orcsOnField.clear();
    placedOnField.clear();
    warriorsSeen.clear();
    for (const char* name : KindTemplateNames) {
        report.placed[name] = 0;
        report.lost[name] = 0;
    }
    for (const Ref<EnemyWarrior>& orc : ui.listFirstEnemyWarrior) {
        if (!orc) continue;
        report.orcsSent[orc->gameObject().name] = 0;
        report.orcsKilled[orc->gameObject().name] = 0;
    }
    report.castleEnergyMin = ui.castleEnergy;
    report.castleEnergyMax = ui.maxEastleEnergy;
    Observe(ui, start);
}

void BattleBooks::Observe(const CanvasUI& ui, double nowSeconds)
{
    if (!begun) return;
    // A wave restamps the wave timer while the battle runs; a pause restamps it too, but paused.
    if (!ui.IsPause() && ui.previousTime != lastWaveStamp) ++report.waves;
    lastWaveStamp = ui.previousTime;

    // Orcs leave their roster only by dying while the battle lasts.
    std::unordered_set<Ref<EnemyWarrior>> present(ui.listEnemyWarrior.begin(), ui.listEnemyWarrior.end());
    for (auto it = orcsOnField.begin(); it != orcsOnField.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        ++report.orcsKilled[it->second];
        it = orcsOnField.erase(it);
    }
    for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) {
        if (!orc || orcsOnField.contains(orc)) continue;
        const std::string& kind = orc->gameObject().name;
        orcsOnField.emplace(orc, kind);
        ++report.orcsSent[kind];
    }

    // Warriors too leave their roster only by falling.
    std::unordered_set<Ref<Warrior>> standing(ui.listWarrior.begin(), ui.listWarrior.end());
    for (auto it = placedOnField.begin(); it != placedOnField.end();) {
        if (standing.contains(it->first)) {
            ++it;
            continue;
        }
        ++report.lost[it->second];
        it = placedOnField.erase(it);
    }
    // Placed warriors are clones of the four kinds' templates; the powers' troops come free.
    for (const Ref<Warrior>& unit : ui.listWarrior) {
        if (!unit || !warriorsSeen.insert(unit).second) continue;
        for (int kind = 0; kind < CanvasUI::UnitKindCount; ++kind) {
            const char* name = KindTemplateNames[static_cast<std::size_t>(kind)];
            if (unit->gameObject().name != name) continue;
            ++report.placed[name];
            report.goldSpent += CanvasUI::GoldCost[static_cast<std::size_t>(kind)];
            placedOnField.emplace(unit, name);
        }
    }

    report.castleEnergyMin = std::min(report.castleEnergyMin, ui.castleEnergy);
    SampleEnergy(ui.castleEnergy, nowSeconds);
    for (const Power& power : Powers) {
        if (ui.*power.flag && std::find(report.powersUsed.begin(), report.powersUsed.end(), power.name) ==
                                   report.powersUsed.end()) {
            report.powersUsed.push_back(power.name);
        }
    }
}

void BattleBooks::SampleEnergy(float energy, double nowSeconds)
{
    std::vector<float>& samples = report.castleEnergy;
    // The sample of second k is the first sight at or after it: frames are far shorter than a second.
    while (nowSeconds - startSeconds >= static_cast<double>(samples.size()) * report.energySampleSeconds) {
        if (samples.size() == BattleReport::MaxEnergySamples) {
            std::vector<float> halved;
            for (std::size_t i = 0; i < samples.size(); i += 2) halved.push_back(samples[i]);
            samples = std::move(halved);
            report.energySampleSeconds *= 2;
            continue;
        }
        samples.push_back(energy);
    }
}

BattleReport BattleBooks::Report(const CanvasUI& ui, const std::string& result, double nowSeconds) const
{
    BattleReport r = report;
    r.result = result;
    r.gameSeconds = nowSeconds - startSeconds;
    r.enemyGoldLeft = ui.enemyGold;
    r.goldEarned = ui.gold - startGold + r.goldSpent;
    r.goldLeft = ui.gold;
    r.castleEnergyEnd = ui.castleEnergy;
    r.stars = result == "Win" ? StarsForEnergy(ui.castleEnergy, ui.maxEastleEnergy) : 0;
    return r;
}

int StarsForEnergy(float energyEnd, float energyMax)
{
    if (energyEnd >= energyMax) return 3;
    if (energyEnd > energyMax / 2) return 2;
    return 1;
}

} // namespace gw
