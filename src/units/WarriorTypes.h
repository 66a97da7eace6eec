#pragma once
// Enumerations and the walk order shared by the units of both sides. Stored as 32-bit integers.

#include "platform/core/Math.h"

namespace gw {

enum class EWarriorType : int { Human = 0, Orc = 1 };           // player units (elves too), orcs
enum class EWarriorFightType : int { Warrior = 0, Archer = 1 };  // melee or archer
enum class EPosControlType : int { zControl = 0 };               // compare z coordinates

// A walk order. One record may be shared by a whole group (through a shared_ptr): a change made
// through one unit is seen by all that hold it.
struct TargetForWalk {
    bool isBreakTarget = false;                 // the order is finished and no longer counts
    Vector3 targetVector3;                      // only z is used
    bool isLess = false;                        // finished when the walker's z falls below (true) or rises above
    EPosControlType posControlType = EPosControlType::zControl;
};

} // namespace gw
