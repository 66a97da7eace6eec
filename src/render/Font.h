#pragma once
// A TrueType font file read with stb_truetype: its metrics at any pixel height, without GL, so the
// layout of a text can be measured where nothing is drawn. FontAtlas rasterises its glyphs.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace gw {

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Pixel heights are kept within these (a line height of a text, rounded).
    static constexpr int MinPixelHeight = 4;
    static constexpr int MaxPixelHeight = 200;
    static int ClampHeight(int pixelHeight);

    // nullptr when the file is unreadable or not a TrueType font.
    static std::unique_ptr<Font> Load(const std::string& path);

    // Of the codepoint at `pixelHeight` (clamped as above), in pixels.
    float Advance(char32_t codepoint, int pixelHeight);
    // From a line's top to its baseline, in pixels.
    float Ascent(int pixelHeight) const;
    float Scale(int pixelHeight) const;

    const stbtt_fontinfo& Info() const { return *info; }

private:
    std::vector<unsigned char> data;   // stb_truetype reads the file in place
    std::unique_ptr<stbtt_fontinfo> info;
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<char32_t, int> advances;   // unscaled
};

} // namespace gw
