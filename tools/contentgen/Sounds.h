#pragma once
// Sound effects, synthesised: 16-bit mono at 44100 Hz. Loops (battle_loop, waterfall, fire_burn)
// are rendered on a circle, so their last sample runs straight into their first.

#include "contentgen/Synth.h"

#include <string>
#include <vector>

namespace gw::gen {

struct SoundInfo {
    std::string name;
    bool loop;
};

const std::vector<SoundInfo>& SoundList();
Audio BuildSound(const std::string& name);

}  // namespace gw::gen
