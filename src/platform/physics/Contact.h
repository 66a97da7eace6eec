#pragma once
// A trigger contact as the physics step reports it, delivered to behaviours after the step.

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace gw {

struct ContactEvent {
    enum class Kind { Enter, Exit };
    Kind kind = Kind::Enter;
    Ref<Collider> first;    // the pair is unordered; both sides get the hook
    Ref<Collider> second;
};

} // namespace gw
