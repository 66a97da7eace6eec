#pragma once
// The nearest-opponent searches as plain linear scans of a roster in roster order: the reference the
// grid searches of CanvasUI (TargetSearch.cpp) must agree with to the unit and the float, side
// effects included. Also what both share: a unit's position and the distance arithmetic.

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "units/TargetEnemyWarrior.h"
#include "units/TargetWarrior.h"

namespace gw {

class EnemyWarrior;
class Gate;
class Warrior;

namespace targets {

// World units: a tower archer ignores orcs closer than this to it along the castle's facing: they
// stand right under the tower. Taken along world z on a castle that faces x, the band would run out
// across the field and blind the towers to every orc in front of them.
constexpr float TowerBlindMeters = 5;

// The way the castle faces: the gate's forward axis, world z where there is no gate.
Vector3 CastleFacing(const Gate* gate);
inline bool RightUnderTower(Vector3 offset, Vector3 castleFacing)
{
    return std::fabs(Vector3::Dot(offset, castleFacing)) < TowerBlindMeters;
}

// Units are scene roots, whose world position is their local one: testing for a parent first spares
// the two calls of Transform::Position() in the inner loop of every search.
inline Vector3 PositionOf(const Component& unit)
{
    const Transform& t = unit.transform();
    return unit.gameObject().Parent() ? t.Position() : t.LocalPosition();
}

// The distance of a candidate at `offset` from the seeker: the float Vector3::Distance gives.
inline float SquaredLength(Vector3 offset) { return offset.x * offset.x + offset.y * offset.y + offset.z * offset.z; }

// The best candidate so far of one search. Only a strictly smaller distance replaces it, so the
// earliest of equals stays. The square root is taken only when the squared distance does not already
// rule a candidate out (a correctly rounded square root never decreases, so a squared distance at
// or above the best one cannot give a smaller distance).
struct Nearest {
    float distance = std::numeric_limits<float>::max();   // world units
    float squared = std::numeric_limits<float>::infinity();

    // Takes the candidate at `offset` from the seeker when it is nearer and, if `leashed`, within
    // `leash`.
    bool Take(Vector3 offset, bool leashed, float leash)
    {
        const float s = SquaredLength(offset);
        if (s >= squared) return false;
        const float d = std::sqrt(s);
        if (!(d < distance) || (leashed && !(d < leash))) return false;
        distance = d;
        squared = s;
        return true;
    }
};

TargetWarrior ScanForWarrior(const std::vector<Ref<Warrior>>& roster, EnemyWarrior& seeker, float leash);
// `gate`: the current stage's, whose facing bounds a tower archer's blind band (may be null).
TargetEnemyWarrior ScanForEnemyWarrior(const std::vector<Ref<EnemyWarrior>>& roster, Warrior& seeker, float leash,
                                       const Gate* gate);

} // namespace targets
} // namespace gw
