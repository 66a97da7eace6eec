#pragma once
// A tutorial hand that taps: it cycles its image through a few sprites.

#include "platform/Behaviour.h"

namespace gw {

class HandClick : public Behaviour {
public:
    HandClick() = default;
    HandClick(const HandClick&) = default;
};

} // namespace gw
