#pragma once
// An orc.

#include "units/BaseWarrior.h"

namespace gw {

class EnemyWarrior : public BaseWarrior {
public:
    EnemyWarrior() { warriorType = EWarriorType::Orc; }
    EnemyWarrior(const EnemyWarrior&) = default;

    Vector3 vectorEnemyGate;   // the point it turns to while it marches; recomputed every tick
};

} // namespace gw
