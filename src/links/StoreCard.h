#pragma once
// A card of the level menu's corner that features one of the maker's sibling games: the store
// badge with the game's emblem and name on it. Like the sibling buttons it is decided once, at
// start-up: shown only when the game is known not to be installed and the battle controller shows
// the maker's own ads, so it never offers what the player already has; otherwise hidden. A tap
// does what the game's sibling button does: starts it, or opens its store page.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class CanvasUI;
class Image;
class Text;

class StoreCard : public Behaviour {
public:
    StoreCard() = default;
    StoreCard(const StoreCard&) = default;

    Ref<CanvasUI> canvasUI;   // its isShowMyAds; may be empty: shown as if set
    int siblingGame = 0;      // 1 to 6; any other number hides the card
    Ref<Image> emblem;        // gets the game's emblem sprite; may be empty
    Ref<Text> name;           // gets the game's name; may be empty

    void OnClick();

protected:
    void Start() override;
};

} // namespace gw
