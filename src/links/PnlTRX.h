#pragma once
// The promotion panel for a partner's web site: a link and two lines the player can copy.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Text;

class PnlTRX : public Behaviour {
public:
    PnlTRX() = default;
    PnlTRX(const PnlTRX&) = default;

    Ref<Text> lbl1;
    Ref<Text> lbl2;

    void Activated();
    void OnClickGoToSite();
    void OnClickCancel();
    // The two lines, joined by the platform's line separator.
    void OnClickCopy();
};

} // namespace gw
