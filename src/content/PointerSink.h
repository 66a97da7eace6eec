#pragma once
// Takes the presses that land on its object's graphics and does nothing with them: the backdrop of
// a full-screen panel (the level menu, the prompts), so a tap on it never reaches the battle
// controller's tap on the field below.

#include "platform/canvas/PointerHandler.h"
#include "platform/core/Component.h"

namespace gw {

class PointerSink final : public Component, public PointerHandler {
public:
    PointerSink() = default;
    PointerSink(const PointerSink&) = default;
};

} // namespace gw
