#pragma once
// An arrow in flight: a clone of an archer's arrow template, with a trigger collider on its object
// and a rigid body on a child that carries it at 30 world units per second. It hurts the first
// opposing unit it touches and is gone; terrain stops it, still armed, until its 3 s are over; the
// shooter's own side, and everything else, it passes through. No start-up or tick of its own.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "units/WarriorTypes.h"

namespace gw {

class BaseWarrior;

class Bow : public Behaviour {
public:
    Bow() = default;
    Bow(const Bow&) = default;

    // The unit that released the arrow; empty once that unit's object is destroyed.
    Ref<BaseWarrior> baseWarrior;

    // Stores the shooter, and its side and blow in case the arrow outlives the shooter's object.
    void SetWarriorType(BaseWarrior& shooter);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    bool hasShooter = false;                       // false on a template never released
    EWarriorType shooterType = EWarriorType::Human;
    float shooterHit = 0;
};

} // namespace gw
