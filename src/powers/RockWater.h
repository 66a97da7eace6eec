#pragma once
// A boulder of the rocks power. Held on its slope by a kinematic body until the power hands it to
// physics (CanvasUI::Rocks); from then on each touch of its trigger strikes a unit of either side
// once, until that unit leaves the trigger and touches a boulder anew.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Rigidbody;

class RockWater : public Behaviour {
public:
    RockWater() = default;
    RockWater(const RockWater&) = default;

    Ref<Rigidbody> rigidbody;   // the boulder's own body, taken at start-up

    // The boulder's body, also before start-up has taken it; nullptr when it has none.
    Rigidbody* Body();

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

} // namespace gw
