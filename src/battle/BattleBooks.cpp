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
    lastOrcs.clear();
    lastWarriors.clear();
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

    if (!SameRoster(ui.listEnemyWarrior, lastOrcs) || !SameRoster(ui.listWarrior, lastWarriors)) {
        LookUpRosters(ui);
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

template <class Unit>
bool BattleBooks::SameRoster(const std::vector<Ref<Unit>>& roster, const std::vector<ObjectId>& last)
{
    if (roster.size() != last.size()) return false;
    for (std::size_t i = 0; i < last.size(); ++i) {
        if (!(roster[i].Id() == last[i])) return false;
    }
    return true;
}

void BattleBooks::LookUpRosters(const CanvasUI& ui)
{
    lastOrcs.clear();
    for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) lastOrcs.push_back(orc.Id());
    lastWarriors.clear();
    for (const Ref<Warrior>& unit : ui.listWarrior) lastWarriors.push_back(unit.Id());

    // Orcs leave their roster only by dying while the battle lasts, and warriors only by falling.
    const unsigned long sight = ++sights;
    for (const Ref<EnemyWarrior>& orc : ui.listEnemyWarrior) {
        auto it = orcsOnField.find(orc);
        if (it == orcsOnField.end()) {
            if (!orc) continue;
            it = orcsOnField.emplace(orc, OnField{orc->gameObject().name, 0}).first;
            ++report.orcsSent[it->second.kind];
        }
        it->second.seenAt = sight;
    }
    Settle(orcsOnField, sight, report.orcsKilled);

    // Placed warriors are clones of the four kinds' templates; the powers' troops come free.
    for (const Ref<Warrior>& unit : ui.listWarrior) {
        if (unit && warriorsSeen.insert(unit).second) {
            for (int kind = 0; kind < CanvasUI::UnitKindCount; ++kind) {
                const char* name = KindTemplateNames[static_cast<std::size_t>(kind)];
                if (unit->gameObject().name != name) continue;
                ++report.placed[name];
                report.goldSpent += CanvasUI::GoldCost[static_cast<std::size_t>(kind)];
                placedOnField.emplace(unit, OnField{name, 0});
            }
        }
        if (const auto it = placedOnField.find(unit); it != placedOnField.end()) it->second.seenAt = sight;
    }
    Settle(placedOnField, sight, report.lost);
}

template <class Unit>
void BattleBooks::Settle(std::unordered_map<Ref<Unit>, OnField>& onField, unsigned long sight,
                         std::map<std::string, int>& gone)
{
    std::erase_if(onField, [&](const auto& entry) {
        if (entry.second.seenAt == sight) return false;
        ++gone[entry.second.kind];
        return true;
    });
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
