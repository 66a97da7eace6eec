#pragma once
// The mounted mage of the water-fall power: rides to his tent, casts, releases the water.

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace gw {

class CanvasUI;

class MageWarrior : public Behaviour {
public:
    MageWarrior() = default;
    MageWarrior(const MageWarrior&) = default;

    Ref<CanvasUI> canvasUI;
};

} // namespace gw
