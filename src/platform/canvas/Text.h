#pragma once
// A string drawn inside its rectangle, placed there by `alignment`; the renderer lays out the lines.

#include <string>

#include "platform/canvas/Graphic.h"

namespace gw {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    std::string text;              // UTF-8
    std::string font;              // font file relative to the content folder; empty: the default font
    float fontSize = 24;           // line height in canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

} // namespace gw
