#pragma once
// A tower spot, where a tap places archers only. A marker: it does nothing by itself, only its
// class and fields matter.

#include <string>

#include "platform/core/Behaviour.h"

namespace gw {

class ArcherTower : public Behaviour {
public:
    std::string kod = "FirstArcher";   // names the spot for the training level's tutorial
};

} // namespace gw
