#pragma once
// Riders: a humanoid in the saddle of a horse, both animated together. Fighting riders carry the
// melee clip set (the horse gallops in `run`); the water-fall mage carries idle, walk, ride, cast.

#include "contentgen/Model.h"

#include <string>

namespace gw::gen {

Model BuildRider(const std::string& name, bool mageLayout);

}  // namespace gw::gen
