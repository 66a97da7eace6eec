#pragma once
// The house-advertisement panel, opened when no video is ready: it promotes sibling game 5, or
// game 2 when game 5 is already installed.

#include <string>
#include <vector>

#include "platform/canvas/Sprite.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Image;

class PanelAd : public Behaviour {
public:
    PanelAd() = default;
    PanelAd(const PanelAd&) = default;

    std::vector<Sprite> listIcon;    // [0] game 5, [1] game 2
    std::vector<Sprite> listImage;   // [0] game 5, [1] game 2
    Ref<Image> imgIcon;
    Ref<Image> img;
    std::string launch;              // the package id promoted now

    void Show();
    void Install();
    void Close();
};

} // namespace gw
