#pragma once
// Lines of a Text in its rectangle: UTF-8 decoding, breaks at '\n', word wrapping at the
// rectangle's width and the nine alignments. Works in pixels of the rectangle as drawn, with the
// origin at its bottom-left corner and y up. A word wider than the rectangle is cut where a line
// is full (an address or a path stays readable on screen rather than running off it); lines below
// the rectangle are kept (the text overflows downwards, as a label would).

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/Text.h"

namespace gw {

// Malformed bytes become U+FFFD, one per byte.
std::u32string DecodeUtf8(const std::string& text);

struct PlacedGlyph {
    char32_t codepoint;
    float penX;       // left of the glyph's advance box
    float baselineY;
};

struct TextBox {
    float width = 0, height = 0;     // pixels
    float lineHeight = 0;            // pixels
    float ascent = 0;                // pixels from a line's top to its baseline
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

// `advance`: how far the pen moves after a codepoint, in pixels at this line height.
std::vector<PlacedGlyph> LayOutText(const std::u32string& text, const TextBox& box,
                                    const std::function<float(char32_t)>& advance);

} // namespace gw
