#pragma once
// The moving water of level 8. Once the mounted mage has let it loose (its object is shown), it rises
// along its own up axis to a height of exactly 3 and wets every unit of both sides that stands low
// in its area: lightly while it rises, hard once it is full. It does not look at the pause.

#include "battle/TickedBehaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;

class WaterTrap : public TickedBehaviour {
public:
    WaterTrap() = default;
    WaterTrap(const WaterTrap&) = default;

    Ref<CanvasUI> canvasUI;

private:
    void Tick(float deltaSeconds) override;
};

} // namespace gw
