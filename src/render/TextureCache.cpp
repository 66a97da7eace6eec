#include "render/TextureCache.h"

#include <stb_image.h>

#include <cstdint>

#include "platform/core/Log.h"
#include "render/MipChain.h"

namespace gw {

namespace {

GlObject MakeTexture(const std::uint8_t* rgba, int width, int height)
{
    GlObject texture = GlObject::NewTexture();
    glBindTexture(GL_TEXTURE_2D, texture.Name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Not glGenerateMipmap: see MipChain.h.
    GLint index = 0;
    for (const RgbaLevel& level : SmallerLevels(rgba, width, height)) {
        glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
    }
    // One mip level a lookup: interface sprites are drawn near their own size, where blending two
    // levels shows no difference and, on a software rasteriser, costs a second lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace

TextureCache::TextureCache(std::string contentFolder) : folder(std::move(contentFolder)) {}

Texture TextureCache::Get(const std::string& file)
{
    auto it = entries.find(file);
    if (it == entries.end()) {
        const std::string path = !file.empty() && file.front() == '/' ? file : folder + "/" + file;
        it = entries.emplace(file, Load(path)).first;
    }
    return it->second.info;
}

TextureCache::Entry TextureCache::Load(const std::string& path) const
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warn("RENDER: sprite [%s] unreadable (%s); drawn as a plain rectangle", path.c_str(),
                  stbi_failure_reason());
        return {};
    }
    Entry entry;
    entry.texture = MakeTexture(pixels, width, height);
    entry.info = {entry.texture.Name(), width, height};
    stbi_image_free(pixels);
    return entry;
}

Texture TextureCache::White()
{
    if (!white.texture) {
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        white.texture = MakeTexture(texel, 1, 1);
        white.info = {white.texture.Name(), 1, 1};
    }
    return white.info;
}

} // namespace gw
