// The nearest-opponent searches over the two rosters, the removal of dying units and the castle's
// damage. Every unit asks once per tick: a full linear scan of the other roster, no spatial index
// and nothing kept between searches, so the work per tick grows with the product of the rosters.
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/CanvasUI.h"
#include "platform/core/Scene.h"
#include "powers/Gate.h"
#include "units/EnemyWarrior.h"
#include "units/TargetEnemyWarrior.h"
#include "units/TargetWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

// World units: a tower archer ignores orcs closer than this to it along the castle's facing (the
// gate's forward axis, world z where the castle faces z): they stand right under the tower. Taken
// along world z on a castle that faces x, the band would run out across the field and blind the
// towers to every orc in front of them.
constexpr float TowerBlindMeters = 5;

// Units are scene roots, whose world position is their local one: testing for a parent first spares
// the two calls of Transform::Position() in the inner loop of every search.
Vector3 PositionOf(const Component& unit)
{
    const Transform& t = unit.transform();
    return unit.gameObject().Parent() ? t.Position() : t.LocalPosition();
}

// The best candidate so far of one search. Only a strictly smaller distance replaces it, so the
// earliest of equals stays. Distances are the same floats as Vector3::Distance gives; the square
// root is taken only when the squared distance does not already rule a candidate out (a correctly
// rounded square root never decreases, so a squared distance at or above the best one cannot give
// a smaller distance).
struct Nearest {
    float distance = std::numeric_limits<float>::max();   // world units
    float squared = std::numeric_limits<float>::infinity();

    // Takes the candidate at `offset` from the seeker when it is nearer and, if `leashed`, within
    // `leash`.
    bool Take(Vector3 offset, bool leashed, float leash)
    {
        const float s = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        if (s >= squared) return false;
        const float d = std::sqrt(s);
        if (!(d < distance) || (leashed && !(d < leash))) return false;
        distance = d;
        squared = s;
        return true;
    }
};

} // namespace

TargetWarrior CanvasUI::FindWarrior(EnemyWarrior& enemyWarrior)
{
    Nearest best;
    Warrior* bestUnit = nullptr;
    const Vector3 from = PositionOf(enemyWarrior);
    const bool seekerIsArcher = enemyWarrior.IsArcher();
    for (const Ref<Warrior>& entry : listWarrior) {
        Warrior* unit = entry.Get();
        if (!unit) continue;
        // Units in a walk-only phase are invisible; only archers reach units on the walls.
        if (unit->isOnlyWalk) continue;
        if (unit->isOnGate && !seekerIsArcher) continue;
        const Vector3 offset = PositionOf(*unit) - from;
        // Asked of every unit that got this far, in roster order: asking can finish its order.
        const bool leashed = unit->IsToTarget();
        if (best.Take(offset, leashed, fightDistance)) bestUnit = unit;
    }
    TargetWarrior found;
    found.Warrior_ = bestUnit;
    found.Distance = best.distance;
    return found;
}

TargetEnemyWarrior CanvasUI::FindEnemyWarrior(Warrior& warrior)
{
    Nearest best;
    EnemyWarrior* bestUnit = nullptr;
    const Vector3 from = PositionOf(warrior);
    const bool onTower = warrior.isOnGate && warrior.isOnTower;
    const Gate* gate = onTower ? GetGate() : nullptr;
    const Vector3 outwards = gate ? gate->transform().Forward() : Vector3::Forward();
    for (const Ref<EnemyWarrior>& entry : listEnemyWarrior) {
        EnemyWarrior* unit = entry.Get();
        if (!unit) continue;
        const Vector3 offset = PositionOf(*unit) - from;
        if (onTower && std::fabs(Vector3::Dot(offset, outwards)) < TowerBlindMeters) continue;
        // Asked again for every orc that got this far: asking can finish the seeker's order.
        const bool leashed = warrior.IsToTarget();
        if (best.Take(offset, leashed, fightDistance)) bestUnit = unit;
    }
    TargetEnemyWarrior found;
    found.EnemyWarrior_ = bestUnit;
    found.Distance = best.distance;
    return found;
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
