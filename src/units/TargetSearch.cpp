// The nearest-opponent searches over the two rosters, the removal of dying units and the castle's
// damage. Every unit asks once per tick: a full linear scan of the other roster, no spatial index
// and nothing kept between searches, so the work per tick grows with the product of the rosters.
#include "battle/CanvasUI.h"
#include "platform/Scene.h"
#include "units/EnemyWarrior.h"
#include "units/TargetEnemyWarrior.h"
#include "units/TargetWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {
constexpr float TowerBlindZ = 5;   // world units: a tower archer ignores orcs closer than this in z
} // namespace

TargetWarrior CanvasUI::FindWarrior(EnemyWarrior& enemyWarrior)
{
    TargetWarrior best;
    Warrior* bestUnit = nullptr;
    const Vector3 from = enemyWarrior.transform().Position();
    const bool seekerIsArcher = enemyWarrior.IsArcher();
    for (const Ref<Warrior>& entry : listWarrior) {
        Warrior* unit = entry.Get();
        if (!unit) continue;
        // Units in a walk-only phase are invisible; only archers reach units on the walls.
        if (unit->isOnlyWalk) continue;
        if (unit->isOnGate && !seekerIsArcher) continue;
        const float distance = Vector3::Distance(unit->transform().Position(), from);
        // Asked of every unit that got this far, in roster order: asking can finish its order.
        const bool leashed = unit->IsToTarget();
        if (distance < best.Distance && (!leashed || distance < fightDistance)) {
            best.Distance = distance;
            bestUnit = unit;
        }
    }
    best.Warrior_ = bestUnit;
    return best;
}

TargetEnemyWarrior CanvasUI::FindEnemyWarrior(Warrior& warrior)
{
    TargetEnemyWarrior best;
    EnemyWarrior* bestUnit = nullptr;
    const Vector3 from = warrior.transform().Position();
    const bool onTower = warrior.isOnGate && warrior.isOnTower;
    for (const Ref<EnemyWarrior>& entry : listEnemyWarrior) {
        EnemyWarrior* unit = entry.Get();
        if (!unit) continue;
        const Vector3 position = unit->transform().Position();
        if (onTower && std::fabs(position.z - from.z) < TowerBlindZ) continue;
        const float distance = Vector3::Distance(position, from);
        // Asked again for every orc that got this far: asking can finish the seeker's order.
        const bool leashed = warrior.IsToTarget();
        if (distance < best.Distance && (!leashed || distance < fightDistance)) {
            best.Distance = distance;
            bestUnit = unit;
        }
    }
    best.EnemyWarrior_ = bestUnit;
    return best;
}

void CanvasUI::RemoveWarrior(Behaviour* behaviour)
{
    if (auto* unit = dynamic_cast<Warrior*>(behaviour)) {
        if (auto it = std::find(listWarrior.begin(), listWarrior.end(), Ref<Warrior>(unit)); it != listWarrior.end()) {
            listWarrior.erase(it);
        }
    } else if (auto* orc = dynamic_cast<EnemyWarrior*>(behaviour)) {
        if (auto it = std::find(listEnemyWarrior.begin(), listEnemyWarrior.end(), Ref<EnemyWarrior>(orc));
            it != listEnemyWarrior.end()) {
            listEnemyWarrior.erase(it);
        }
    }
}

void CanvasUI::DamageCastle(float damage)
{
    castleEnergy -= damage;
    RedrawCastleBar();
}

} // namespace gw
