#pragma once
// 16-bit PCM WAV files (RIFF, one "fmt " and one "data" chunk), mono or stereo.

#include "contentgen/Synth.h"

#include <cstdint>
#include <vector>

namespace gw::gen {

std::vector<std::uint8_t> WriteWav(const Audio& audio);

}  // namespace gw::gen
