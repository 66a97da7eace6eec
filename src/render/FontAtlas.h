#pragma once
// TrueType fonts rasterised with stb_truetype into one shared coverage texture, glyph by glyph as
// texts first show them, at the pixel size they are drawn at (so text stays sharp at any window
// size). Any codepoint the font has can be shown; a missing one draws the font's own blank glyph.
//
// The atlas is packed in shelves. When it is full it starts over empty at the next frame
// (BeginFrame); glyphs that did not fit in the full frame are left out of it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Font.h"
#include "render/GlObject.h"

namespace gw {

struct AtlasGlyph {
    // Texture coordinates of the bitmap; empty for blank glyphs such as the space.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // The bitmap relative to the pen on the baseline, in pixels, y up.
    float left = 0, bottom = 0, width = 0, height = 0;
    bool present = false;   // false: not packed (blank, or the atlas was full)
};


class FontAtlas {
public:
    static constexpr int SizeTexels = 1024;
    static constexpr int MinPixelHeight = Font::MinPixelHeight;
    static constexpr int MaxPixelHeight = Font::MaxPixelHeight;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // nullptr, reported once per path, when the file is unreadable or not a TrueType font.
    Font* Get(const std::string& path);
    void BeginFrame();

    // Of `font` at `pixelHeight` (line height, rounded and kept within the limits above).
    float Advance(Font& font, char32_t codepoint, int pixelHeight);
    float Ascent(Font& font, int pixelHeight);
    const AtlasGlyph& Glyph(Font& font, char32_t codepoint, int pixelHeight);

    GLuint TextureName() const { return texture.Name(); }

private:
    struct Key {
        const Font* font;
        char32_t codepoint;
        int pixelHeight;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    AtlasGlyph Rasterise(Font& font, char32_t codepoint, int pixelHeight);
    void Clear();

    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;   // null entries: unreadable
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs;
    GlObject texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool full = false;
};

} // namespace gw
