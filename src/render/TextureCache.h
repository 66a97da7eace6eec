#pragma once
// Sprite pictures by file, loaded with stb_image the first time a sprite names them and kept for
// the renderer's life (the game's interface uses a few dozen small files). Pixels are taken as
// gamma-encoded and decoded in the canvas shader (ShaderSources.h). A file that cannot be read is reported once and
// then drawn as a plain rectangle of the image's colour.

#include <string>
#include <unordered_map>

#include "render/GlObject.h"

namespace gw {

struct Texture {
    GLuint name = 0;        // 0: none
    int width = 0, height = 0;
};

class TextureCache {
public:
    explicit TextureCache(std::string contentFolder);

    // `file` relative to the content folder; an absolute path is taken as it is. A texture with
    // name 0 when the file is unreadable.
    Texture Get(const std::string& file);
    // One opaque white texel, for rectangles without a picture.
    Texture White();

private:
    struct Entry {
        GlObject texture;
        Texture info;
    };
    Entry Load(const std::string& path) const;

    std::string folder;
    std::unordered_map<std::string, Entry> entries;
    Entry white;
};

} // namespace gw
