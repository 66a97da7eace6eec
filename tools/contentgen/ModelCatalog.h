#pragma once
// Every model the game loads, with the facts the scene builder needs about it: clips (order,
// length, looping), size for colliders, marker points, and an archer's arrow-release point.

#include "contentgen/Model.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gw::gen {

std::vector<std::string> ModelNames();   // characters first, then props

struct BuiltModel {
    Model model;
    nlohmann::json manifest;   // this model's entry in models/manifest.json
};

BuiltModel BuildModel(const std::string& name);

// Reads a written file back with tinygltf and compares it with its manifest entry: the clip
// names in order, their lengths, every accessor in range. Returns an empty string when it matches.
std::string CheckGlb(const std::vector<std::uint8_t>& glb, const nlohmann::json& manifest);

}  // namespace gw::gen
