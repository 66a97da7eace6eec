#pragma once
// The answer of CanvasUI::FindEnemyWarrior: the orc a player unit should fight. Made anew by each
// search.

#include <limits>

#include "platform/core/Ref.h"

namespace gw {

class EnemyWarrior;

struct TargetEnemyWarrior {
    Ref<EnemyWarrior> EnemyWarrior_;                      // empty when no orc qualified
    float Distance = std::numeric_limits<float>::max();   // world units; the largest float when none
};

} // namespace gw
