#include "units/TargetScan.h"

#include "powers/Gate.h"
#include "units/EnemyWarrior.h"
#include "units/Warrior.h"

namespace gw::targets {

TargetWarrior ScanForWarrior(const std::vector<Ref<Warrior>>& roster, EnemyWarrior& seeker, float leash)
{
    Nearest best;
    Warrior* bestUnit = nullptr;
    const Vector3 from = PositionOf(seeker);
    const bool seekerIsArcher = seeker.IsArcher();
    for (const Ref<Warrior>& entry : roster) {
        Warrior* unit = entry.Get();
        if (!unit) continue;
        // Units in a walk-only phase are invisible; only archers reach units on the walls.
        if (unit->isOnlyWalk) continue;
        if (unit->isOnGate && !seekerIsArcher) continue;
        const Vector3 offset = PositionOf(*unit) - from;
        // Asked of every unit that got this far, in roster order: asking can finish its order.
        const bool leashed = unit->IsToTarget();
        if (best.Take(offset, leashed, leash)) bestUnit = unit;
    }
    TargetWarrior found;
    found.Warrior_ = bestUnit;
    found.Distance = best.distance;
    return found;
}

Vector3 CastleFacing(const Gate* gate)
{
    return gate ? gate->transform().Forward() : Vector3::Forward();
}

TargetEnemyWarrior ScanForEnemyWarrior(const std::vector<Ref<EnemyWarrior>>& roster, Warrior& seeker, float leash,
                                       const Gate* gate)
{
    Nearest best;
    EnemyWarrior* bestUnit = nullptr;
    const Vector3 from = PositionOf(seeker);
    const bool onTower = seeker.isOnGate && seeker.isOnTower;
    const Vector3 facing = CastleFacing(onTower ? gate : nullptr);
    for (const Ref<EnemyWarrior>& entry : roster) {
        EnemyWarrior* unit = entry.Get();
        if (!unit) continue;
        const Vector3 offset = PositionOf(*unit) - from;
        if (onTower && RightUnderTower(offset, facing)) continue;
        // Asked again for every orc that got this far: asking can finish the seeker's order.
        const bool leashed = seeker.IsToTarget();
        if (best.Take(offset, leashed, leash)) bestUnit = unit;
    }
    TargetEnemyWarrior found;
    found.EnemyWarrior_ = bestUnit;
    found.Distance = best.distance;
    return found;
}

} // namespace gw::targets
