#pragma once
// The promotion panel for the maker's web site.

#include "platform/Behaviour.h"

namespace gw {

class PnlTRX : public Behaviour {
public:
    PnlTRX() = default;
    PnlTRX(const PnlTRX&) = default;
};

} // namespace gw
