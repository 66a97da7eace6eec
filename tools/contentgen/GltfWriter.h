#pragma once
// Writes a Model as one binary glTF 2.0 file (.glb): a JSON chunk and one BIN chunk holding every
// vertex, index and key. The same model always gives the same bytes.

#include "contentgen/Model.h"

#include <cstdint>
#include <vector>

namespace gw::gen {

std::vector<std::uint8_t> WriteGlb(const Model& model);

}  // namespace gw::gen
