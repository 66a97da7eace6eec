#pragma once
// Writes the whole content folder: models/, sprites/, sounds/, music/ and their manifests.

#include <string>

namespace gw::gen {

// Returns false (after saying why on standard error) when a file could not be written or a
// written model does not read back.
bool GenerateAll(const std::string& contentFolder);

}  // namespace gw::gen
