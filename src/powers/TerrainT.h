#pragma once
// The terrain: never a place to tap, but arrows that touch it stop. A marker: it does nothing by
// itself, only its class matters.

#include "platform/core/Behaviour.h"

namespace gw {

class TerrainT : public Behaviour {};

} // namespace gw
