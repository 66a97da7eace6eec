// The nearest-opponent searches over the two rosters, the removal of dying units and the castle's
// damage. Every unit asks once per tick; each search walks a small roster in order, or looks at the
// units around the seeker in the roster's grid (RosterGrid.h), and gives what the linear scan in
// roster order gives (TargetScan.h).
#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/CanvasUI.h"
#include "platform/core/Scene.h"
#include "units/EnemyWarrior.h"
#include "units/RosterGrid.h"
#include "units/TargetEnemyWarrior.h"
#include "units/TargetScan.h"
#include "units/TargetWarrior.h"
#include "units/Warrior.h"

namespace gw {

namespace {

// No squared distance compares at or above this: a walk with it looks at every member.
constexpr float Everywhere = std::numeric_limits<float>::quiet_NaN();

// The best candidate so far of a search that meets candidates out of roster order: the linear scan's
// winner is the eligible candidate of the smallest distance, the earliest in the roster among equals,
// which this keeps whatever the order they come in.
struct Best {
    float distance = std::numeric_limits<float>::max();   // world units
    int index = std::numeric_limits<int>::max();          // in the roster
    BaseWarrior* unit = nullptr;

    // Whether a candidate at `offset` is surely beaten, whatever its roster place and leash.
    bool CannotWin(Vector3 offset) const { return std::sqrt(targets::SquaredLength(offset)) > distance; }

    void Consider(BaseWarrior& candidate, int rosterIndex, Vector3 offset, bool leashed, float leash)
    {
        const float d = std::sqrt(targets::SquaredLength(offset));
        if (leashed && !(d < leash)) return;
        if (d < distance || (d == distance && rosterIndex < index)) {
            distance = d;
            index = rosterIndex;
            unit = &candidate;
        }
    }
};

} // namespace

TargetWarrior CanvasUI::FindWarrior(EnemyWarrior& enemyWarrior)
{
    const Vector3 from = targets::PositionOf(enemyWarrior);
    const bool seekerIsArcher = enemyWarrior.IsArcher();
    // Units in a walk-only phase are invisible; only archers reach units on the walls.
    const auto visible = [&](const Warrior& unit) { return !unit.isOnlyWalk && (!unit.isOnGate || seekerIsArcher); };
    // A small roster is scanned as it stands: most of its members are usually out of the seeker's
    // sight (walking, or on the walls), which only the unit itself can tell.
    if (listWarrior.size() < RosterGrid::CellsFromMembers) {
        return targets::ScanForWarrior(listWarrior, enemyWarrior, fightDistance);
    }
    warriorGrid.Sync(listWarrior);
    Best best;
    // Units with a walk order are asked, every one that is visible, in roster order, wherever it
    // stands: asking can finish an order that later members of the roster share. The others answer
    // no without a side effect, so they are left unasked.
    for (int index : warriorGrid.Walkers()) {
        auto* unit = static_cast<Warrior*>(warriorGrid.Live(warriorGrid.At(index)));
        if (!unit || !visible(*unit)) continue;
        const Vector3 offset = targets::PositionOf(*unit) - from;
        const bool leashed = unit->IsToTarget();
        best.Consider(*unit, index, offset, leashed, fightDistance);
    }
    warriorGrid.ForEachNear(
        from,
        [&](const RosterGrid::Member& member, const Vector3* at) {
            if (member.walker) return;
            // Where a filed member stands is known without asking it: only one that may win is.
            if (at && best.CannotWin(*at - from)) return;
            auto* unit = static_cast<Warrior*>(warriorGrid.Live(member));
            if (!unit || !visible(*unit)) return;
            best.Consider(*unit, member.index, targets::PositionOf(*unit) - from, false, fightDistance);
        },
        [&] { return best.distance; });
    TargetWarrior found;
    found.Warrior_ = static_cast<Warrior*>(best.unit);
    found.Distance = best.distance;
    return found;
}

TargetEnemyWarrior CanvasUI::FindEnemyWarrior(Warrior& warrior)
{
    const Vector3 from = targets::PositionOf(warrior);
    const bool onTower = warrior.isOnGate && warrior.isOnTower;
    const Vector3 facing = targets::CastleFacing(onTower ? GetGate() : nullptr);
    // The seeker is asked once the first orc passes the tower filter: asking again gives the same
    // answer, as nothing else touches its order meanwhile.
    bool asked = false, leashed = false;
    if (listEnemyWarrior.size() < RosterGrid::CellsFromMembers) {
        // The linear scan itself; once the seeker has been asked, an orc that stands where it cannot
        // be nearer than the best so far is passed over unread.
        enemyGrid.SyncInOrder(listEnemyWarrior, from);
        targets::Nearest nearest;
        EnemyWarrior* bestUnit = nullptr;
        const std::size_t count = listEnemyWarrior.size();
        for (std::size_t i = 0; i < count; ++i) {
            i = enemyGrid.Next(i, asked ? nearest.squared : Everywhere);
            if (i == count) break;
            auto* unit = static_cast<EnemyWarrior*>(RosterGrid::Live(enemyGrid.At(static_cast<int>(i))));
            if (!unit) continue;
            Vector3 at;
            const Vector3 offset = (enemyGrid.HeardAt(i, at) ? at : targets::PositionOf(*unit)) - from;
            if (onTower && targets::RightUnderTower(offset, facing)) continue;
            if (!asked) {
                leashed = warrior.IsToTarget();
                asked = true;
            }
            if (nearest.Take(offset, leashed, fightDistance)) bestUnit = unit;
        }
        TargetEnemyWarrior found;
        found.EnemyWarrior_ = bestUnit;
        found.Distance = nearest.distance;
        return found;
    }
    enemyGrid.Sync(listEnemyWarrior);
    Best best;
    enemyGrid.ForEachNear(
        from,
        [&](const RosterGrid::Member& member, const Vector3* at) {
            // Once the seeker has been asked, a filed orc that cannot win is passed over unasked.
            if (at && asked && best.CannotWin(*at - from)) return;
            auto* unit = static_cast<EnemyWarrior*>(enemyGrid.Live(member));
            if (!unit) return;
            const Vector3 offset = targets::PositionOf(*unit) - from;
            if (onTower && targets::RightUnderTower(offset, facing)) return;
            if (!asked) {
                leashed = warrior.IsToTarget();
                asked = true;
            }
            best.Consider(*unit, member.index, offset, leashed, fightDistance);
        },
        [&] { return leashed ? std::min(best.distance, fightDistance) : best.distance; });
    TargetEnemyWarrior found;
    found.EnemyWarrior_ = static_cast<EnemyWarrior*>(best.unit);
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
