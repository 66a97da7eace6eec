#pragma once
// A unit of the player's side: the placed archers, heavy swordsmen, cavalry and elves, and the
// reinforcements of the special powers.

#include <optional>

#include "units/BaseWarrior.h"

namespace gw {

class Camera;

class Warrior : public BaseWarrior {
public:
    Warrior() = default;
    Warrior(const Warrior&) = default;

    Ref<Camera> mageCamera;              // carried by reinforcement leaders; may be empty
    Ref<AudioSource> audioSourceMage;    // battle music of a reinforcement group; may be empty
    bool isOnGate = false;               // on the castle gate or a tower
    bool isOnTower = false;
    std::optional<double> WaitTime;      // while set (scene-clock seconds), the unit stands still

    // Placement flags, set before the unit's start-up. A unit on the walls reaches 30 until its
    // start-up settles the reach of its kind.
    bool IsOnGate() const { return isOnGate; }
    bool IsOnTower() const { return isOnTower; }
    void SetOnGate(bool value)
    {
        if (value) fightDistance = 30;
        isOnGate = value;
    }
    void SetOnTower(bool value) { isOnTower = value; }
};

} // namespace gw
