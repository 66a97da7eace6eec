#pragma once
// A unit-kind button: raises OnClickUp when a press that began on it is released, wherever.

#include "platform/canvas/PointerHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

namespace gw {

class BTWarrior : public Behaviour, public PointerHandler {
public:
    BTWarrior() = default;
    BTWarrior(const BTWarrior&) = default;   // listeners are not copied (see Event)

    using OnClickUpHandler = Event<>::Handler;
    Event<> OnClickUp;

    void OnPointerUp(const PointerEvent&) override { OnClickUp.Invoke(); }
};

} // namespace gw
