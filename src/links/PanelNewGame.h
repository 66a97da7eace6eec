#pragma once
// The panel that announces the maker's new game once every level has been won.

#include <string>

#include "platform/core/Behaviour.h"

namespace gw {

class PanelNewGame : public Behaviour {
public:
    PanelNewGame();
    PanelNewGame(const PanelNewGame&) = default;

    std::string packagename;   // the new game's package id

    void Show();
    void OnClickClose();
    // Always the store page, installed or not: the panel advertises, it does not launch.
    void OnClickInstall();
};

} // namespace gw
