#pragma once
// A square depth texture with a framebuffer that draws into it, read back through a comparison
// sampler: what a shadow map is drawn into and looked up from.

#include "render/GlObject.h"

namespace gw {

class ShadowMapTarget {
public:
    // Makes the map `texels` on a side unless it is already; its contents are undefined then.
    void Ensure(int texels);
    // Makes the map `texels` on a side from depths made on the processor (row by row from map
    // y = 0, 0 to 65535), with no framebuffer: a map that is only looked up.
    void Fill(int texels, const unsigned short* depths);
    // Binds the framebuffer with a viewport over the whole map and clears it to the far plane.
    void BeginDrawing() const;
    GLuint Texture() const { return texture.Name(); }
    int Texels() const { return texels; }
    explicit operator bool() const { return static_cast<bool>(texture); }

private:
    GlObject texture;
    GlObject framebuffer;
    int texels = 0;
};

} // namespace gw
