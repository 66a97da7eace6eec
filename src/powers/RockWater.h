#pragma once
// A boulder held on a slope until the rocks power lets it roll.

#include "platform/Behaviour.h"

namespace gw {

class RockWater : public Behaviour {
public:
    RockWater() = default;
    RockWater(const RockWater&) = default;
};

} // namespace gw
