#pragma once
// The panel that announces the maker's new game once every level has been won.

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace gw {

class PanelNewGame : public Behaviour {
public:
    PanelNewGame() = default;
    PanelNewGame(const PanelNewGame&) = default;

    void Show() { gameObject().SetActive(true); }
};

} // namespace gw
