#pragma once
// Base of every collider. The shapes and the physics world that moves them live beside it; the
// scene only needs the base to hand trigger contacts to behaviours.

#include "platform/Component.h"

namespace gw {

class Collider : public Component {
public:
    // A trigger reports contacts and never blocks.
    bool isTrigger = false;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
};

} // namespace gw
