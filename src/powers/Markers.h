#pragma once
// The markers that tell a tap where a warrior may stand, and the terrain marker that stops arrows.
// They do nothing by themselves: only their class and fields matter.

#include <string>

#include "platform/core/Behaviour.h"

namespace gw {

// Open ground. `kod` names the spot for the training level's tutorial.
class PlaneFloor : public Behaviour {
public:
    std::string kod = "FirstSword";
    bool noArcher = false;            // archers may not stand on this patch
};

// A tower spot, for archers only.
class ArcherTower : public Behaviour {
public:
    std::string kod = "FirstArcher";
};

// The castle gate of a stage; archers may stand on it and orcs march on it.
class Gate : public Behaviour {};

// The terrain: never a place to tap, but arrows that touch it stop.
class TerrainT : public Behaviour {};

} // namespace gw
