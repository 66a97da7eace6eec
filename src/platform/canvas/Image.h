#pragma once
// A rectangle drawn with a sprite (or plain colour when the sprite is empty), tinted by `color`.
// A fill shows only part of it, which is how the health bar and the radial dial draw their
// progress.

#include "platform/canvas/Graphic.h"
#include "platform/canvas/Sprite.h"

namespace gw {

enum class ImageFill {
    None,         // the whole rectangle
    Horizontal,   // from the left edge to fillAmount of the width
    Vertical,     // from the bottom edge to fillAmount of the height
    Radial360,    // a pie from twelve o'clock, fillAmount of a full turn, clockwise by default
};

class Image final : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;

    Sprite sprite;
    ImageFill fill = ImageFill::None;
    float fillAmount = 1;          // 0 to 1; the renderer clamps
    bool fillClockwise = true;     // Radial360 only
};

} // namespace gw
