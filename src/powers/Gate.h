#pragma once
// The castle gate of a stage: archers may be placed on it and orcs march on it. A marker: it does
// nothing by itself, only its class matters.

#include "platform/core/Behaviour.h"

namespace gw {

class Gate : public Behaviour {};

} // namespace gw
