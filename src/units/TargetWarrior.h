#pragma once
// The answer of CanvasUI::FindWarrior: the player unit an orc should fight. Made anew by each search.

#include <limits>

#include "platform/core/Ref.h"

namespace gw {

class Warrior;

struct TargetWarrior {
    Ref<Warrior> Warrior_;                                // empty when no unit qualified
    float Distance = std::numeric_limits<float>::max();   // world units; the largest float when none
};

} // namespace gw
