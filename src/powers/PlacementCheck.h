#pragma once
// What a release on the battlefield would do, asked once and answered the same way for the tap
// that places a warrior and for the preview that shows the answer before the tap.

#include "platform/core/Math.h"

namespace gw {

class Behaviour;

// The marker under a screen point, as the camera of the stage sees it.
struct PlacementSpot {
    Vector3 point;                   // the exact surface point the ray hit
    Behaviour* marker = nullptr;     // a PlaneFloor, ArcherTower or Gate; nullptr: nothing may stand here
    bool isOnGate = false;           // a tower spot or the gate
    bool isNoArcher = false;
    bool isOnTower = false;
};

// In the order CreateWarrior tests them; only Place places, only the three refusals give the
// refusal cue, the others are silent.
enum class PlacementVerdict {
    Place,
    BattleOver,           // the battle has a result
    OnlyArchersThere,     // another kind on a tower spot or the gate
    OnlyMeleeThere,       // an archer on ground marked noArcher
    UnknownKind,
    NeedsGold,
    NoTemplate,           // the kind's template is missing from the scene
};

constexpr bool IsRefusal(PlacementVerdict verdict)
{
    return verdict == PlacementVerdict::OnlyArchersThere || verdict == PlacementVerdict::OnlyMeleeThere ||
           verdict == PlacementVerdict::NeedsGold;
}

} // namespace gw
