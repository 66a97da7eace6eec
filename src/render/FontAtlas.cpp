#include "render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "platform/core/HashMix.h"
#include "platform/core/Log.h"

namespace gw {

namespace {

constexpr int Padding = 1;   // texels between glyphs, so filtering never bleeds a neighbour in

} // namespace

std::size_t FontAtlas::KeyHash::operator()(const Key& k) const
{
    return HashMix().Add(k.font).Add(k.codepoint).Add(k.pixelHeight).Value();
}

FontAtlas::FontAtlas()
{
    texture = GlObject::NewTexture();
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, SizeTexels, SizeTexels, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
}

FontAtlas::~FontAtlas() = default;

Font* FontAtlas::Get(const std::string& path)
{
    auto it = fonts.find(path);
    if (it == fonts.end()) {
        std::unique_ptr<Font> font = Font::Load(path);
        if (!font) Log::Warn("RENDER: font [%s] unreadable; its texts are not drawn", path.c_str());
        it = fonts.emplace(path, std::move(font)).first;
    }
    return it->second.get();
}

void FontAtlas::Clear()
{
    glyphs.clear();
    shelfX = shelfY = shelfHeight = 0;
    full = false;
    // Start from clean coverage so the padding around new glyphs is really empty.
    const std::vector<unsigned char> zero(static_cast<std::size_t>(SizeTexels) * SizeTexels, 0);
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SizeTexels, SizeTexels, GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

void FontAtlas::BeginFrame()
{
    if (full) {
        Log::Info("RENDER: glyph atlas full; starting it over");
        Clear();
    }
}

float FontAtlas::Advance(Font& font, char32_t codepoint, int pixelHeight)
{
    return font.Advance(codepoint, pixelHeight);
}

float FontAtlas::Ascent(Font& font, int pixelHeight)
{
    return font.Ascent(pixelHeight);
}

const AtlasGlyph& FontAtlas::Glyph(Font& font, char32_t codepoint, int pixelHeight)
{
    const Key key{&font, codepoint, Font::ClampHeight(pixelHeight)};
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    const AtlasGlyph glyph = Rasterise(font, codepoint, key.pixelHeight);
    if (!glyph.present && full) {
        static const AtlasGlyph missing;
        return missing;   // not remembered: it gets its place once the atlas starts over
    }
    return glyphs.emplace(key, glyph).first->second;
}

AtlasGlyph FontAtlas::Rasterise(Font& font, char32_t codepoint, int pixelHeight)
{
    const float scale = font.Scale(pixelHeight);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font.Info(), static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    AtlasGlyph glyph;
    if (w <= 0 || h <= 0) return glyph;
    if (shelfX + w + Padding > SizeTexels) {
        shelfX = 0;
        shelfY += shelfHeight + Padding;
        shelfHeight = 0;
    }
    if (shelfY + h + Padding > SizeTexels || w + Padding > SizeTexels) {
        full = true;
        return glyph;
    }
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    stbtt_MakeCodepointBitmap(&font.Info(), bitmap.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, w, h, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    // Rows go into the texture top row first: v0 is the glyph's top edge.
    const auto size = static_cast<float>(SizeTexels);
    glyph.u0 = static_cast<float>(shelfX) / size;
    glyph.v0 = static_cast<float>(shelfY) / size;
    glyph.u1 = static_cast<float>(shelfX + w) / size;
    glyph.v1 = static_cast<float>(shelfY + h) / size;
    glyph.left = static_cast<float>(x0);
    glyph.bottom = static_cast<float>(-y1);
    glyph.width = static_cast<float>(w);
    glyph.height = static_cast<float>(h);
    glyph.present = true;
    shelfX += w + Padding;
    shelfHeight = std::max(shelfHeight, h);
    return glyph;
}

} // namespace gw
