#pragma once
// A tutorial hand that taps: a flip-book that puts its sprites on an image one after another, one
// every 0.2 seconds, in list order and round again. Where the hand stands is set by others (unit
// placement shows it, the battle tick keeps it over its handle). Runs every drawn frame, paused
// battle or not.

#include <vector>

#include "platform/canvas/Sprite.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace gw {

class Image;

class HandClick : public Behaviour {
public:
    HandClick() = default;
    HandClick(const HandClick&) = default;

    std::vector<Sprite> sprites;     // the frames, in order; with none the hand stays as it is
    Ref<Image> image;                // whose sprite changes; may be empty
    // Kept while the hand is hidden, so a hand shown again goes on where it was.
    float time = 0;                  // seconds since the last change
    int index = 0;                   // the frame shown next

protected:
    void Update(float deltaSeconds) override;
};

} // namespace gw
