#pragma once
// The fighting units and the two mounted mages, one model each, with their clips in the clip
// player's order (see FootClips.h and RiderClips.h).

#include "contentgen/Model.h"

#include <string>
#include <vector>

namespace gw::gen {

enum class ClipLayout { Melee, Archer, Mage };

struct CharacterInfo {
    std::string name;
    ClipLayout layout;
    bool mounted;
};

const std::vector<CharacterInfo>& Characters();
Model BuildCharacter(const CharacterInfo& info);

}  // namespace gw::gen
