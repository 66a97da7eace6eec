#pragma once
// Far-away stand-ins for a model's parts, taken from a second build of the same model at coarse
// detail: the node tree must be the same, only the parts' geometry differs.

#include "content/Model.h"

namespace gw::gen {

// Appends each coarse part that is lighter than its full part to `full` and links it from there
// (Mesh::coarse). Throws std::logic_error when the two builds' node trees differ.
void AttachCoarse(Model& full, const Model& coarse);

}  // namespace gw::gen
