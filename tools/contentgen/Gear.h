#pragma once
// Held gear: weapons, shields, bows and staves, each a part of its own hung on a hand.
// In a gear part's frame the grip is at the origin, the long axis (blade, shaft, bow) runs along
// +y and a cutting edge or a shield's face looks along +z.

#include "contentgen/Model.h"

#include <cstdint>
#include <string>

namespace gw::gen {

enum class GearKind {
    Sword, ElfBlade, Axe, Club, Glaive, Lance, Staff, KiteShield, RoundShield, OrcShield, Bow, CrudeBow,
};

struct GearPaint {
    std::uint32_t metal = 0xb8bec8, wood = 0x6b4a2b, trim = 0xd8b24a, cloth = 0x2f55a8;
    std::uint32_t glow = 0x7fe0ff;   // a staff's orb
};

// Hangs the item on `handNode` at the grip and returns its node (marked as gear). A bow also gets
// an "arrow_release" child at the arrow rest.
int AddGear(Model& model, int handNode, GearKind kind, const GearPaint& paint, float scale,
            const std::string& nodeName);

}  // namespace gw::gen
