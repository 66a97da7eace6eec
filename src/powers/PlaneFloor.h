#pragma once
// Open ground where a tap places a warrior. A marker: it does nothing by itself, only its class
// and fields matter.

#include <string>

#include "platform/core/Behaviour.h"

namespace gw {

class PlaneFloor : public Behaviour {
public:
    std::string kod = "FirstSword";   // names the spot for the training level's tutorial
    bool noArcher = false;            // archers may not stand on this patch
};

} // namespace gw
