#include "render/TextFit.h"

#include <algorithm>
#include <cmath>

namespace gw {

int TextPixelHeight(const Text& text, float widthPixels, float widthUnits)
{
    return static_cast<int>(std::lround(text.fontSize * widthPixels / widthUnits));
}

TextBox TextBoxFor(const Text& text, float widthPixels, float heightPixels, float widthUnits, Font& font)
{
    const int pixelHeight = TextPixelHeight(text, widthPixels, widthUnits);
    TextBox box;
    box.width = widthPixels;
    box.height = heightPixels;
    box.lineHeight = static_cast<float>(Font::ClampHeight(pixelHeight));
    box.ascent = font.Ascent(pixelHeight);
    box.alignment = text.alignment;
    return box;
}

TextInk MeasureInk(const Text& text, const TextBox& box, Font& font)
{
    const int pixelHeight = static_cast<int>(box.lineHeight);
    TextInk ink;
    for (const PlacedGlyph& g : LayOutText(DecodeUtf8(text.text), box, [&](char32_t c) { return font.Advance(c, pixelHeight); })) {
        if (g.codepoint == U' ' || g.codepoint == U'\t') continue;
        const float lineTop = g.baselineY + box.ascent;
        const float right = g.penX + font.Advance(g.codepoint, pixelHeight);
        if (ink.empty) {
            ink = {g.penX, lineTop - box.lineHeight, right, lineTop, false};
            continue;
        }
        ink.left = std::min(ink.left, g.penX);
        ink.right = std::max(ink.right, right);
        ink.top = std::max(ink.top, lineTop);
        ink.bottom = std::min(ink.bottom, lineTop - box.lineHeight);
    }
    return ink;
}

bool LeavesAWordAlone(const Text& text, const TextBox& box, Font& font)
{
    const int pixelHeight = static_cast<int>(box.lineHeight);
    const auto advance = [&](char32_t c) { return font.Advance(c, pixelHeight); };
    const std::u32string all = DecodeUtf8(text.text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        const std::vector<PlacedGlyph> glyphs = LayOutText(all.substr(start, end - start), box, advance);
        if (!glyphs.empty() && glyphs.front().baselineY != glyphs.back().baselineY) {
            const float last = glyphs.back().baselineY;
            const bool spaced = std::any_of(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& g) {
                return g.baselineY == last && (g.codepoint == U' ' || g.codepoint == U'\t');
            });
            if (!spaced) return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace gw
