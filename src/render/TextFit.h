#pragma once
// How the canvas renderer sizes and lays out a Text in the rectangle it is drawn in, shared by the
// renderer and by checks that every text of the interface fits where it is shown. Pixels of the
// rectangle as drawn, origin at its bottom-left corner, y up (as TextLayout).

#include "platform/canvas/Text.h"
#include "render/Font.h"
#include "render/TextLayout.h"

namespace gw {

// The box `text` is laid out in when its rectangle, `widthUnits` canvas units wide, is drawn
// `widthPixels` by `heightPixels`: the font size scales with the rectangle.
TextBox TextBoxFor(const Text& text, float widthPixels, float heightPixels, float widthUnits, Font& font);
// The pixel height of its lines in that box, before the font's limits (TextBoxFor clamps it).
int TextPixelHeight(const Text& text, float widthPixels, float widthUnits);

// The area the laid-out lines cover: from the left of the leftmost glyph to the end of the
// widest line's last one (spaces not counted), and from the top of the first line box to the
// bottom of the last. Empty for a text with nothing to show.
struct TextInk {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;
};
TextInk MeasureInk(const Text& text, const TextBox& box, Font& font);

// Whether a paragraph of the text wraps and leaves one word alone on its last line, which reads
// as a mistake; a break of the writer's own ('\n') reads better.
bool LeavesAWordAlone(const Text& text, const TextBox& box, Font& font);

} // namespace gw
