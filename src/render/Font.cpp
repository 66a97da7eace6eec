#include "render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gw {

Font::Font() : info(std::make_unique<stbtt_fontinfo>()) {}

Font::~Font() = default;

int Font::ClampHeight(int pixelHeight)
{
    return std::clamp(pixelHeight, MinPixelHeight, MaxPixelHeight);
}

std::unique_ptr<Font> Font::Load(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;   // a FIFO would block the read
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    auto font = std::make_unique<Font>();
    font->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (font->data.empty()) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info.get(), font->data.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(font->info.get(), &font->ascent, &font->descent, &font->lineGap);
    return font;
}

float Font::Scale(int pixelHeight) const
{
    return stbtt_ScaleForPixelHeight(info.get(), static_cast<float>(ClampHeight(pixelHeight)));
}

float Font::Advance(char32_t codepoint, int pixelHeight)
{
    auto it = advances.find(codepoint);
    if (it == advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info.get(), static_cast<int>(codepoint), &advance, &bearing);
        it = advances.emplace(codepoint, advance).first;
    }
    return static_cast<float>(it->second) * Scale(pixelHeight);
}

float Font::Ascent(int pixelHeight) const
{
    return static_cast<float>(ascent) * Scale(pixelHeight);
}

} // namespace gw
