#pragma once
// An offscreen framebuffer with colour and depth, for drawing a frame nobody sees: rendering tests
// and pictures of a size other than the window's. Bind it, draw, capture.

#include "render/GlObject.h"

namespace gw {

class RenderTarget {
public:
    RenderTarget(int widthPixels, int heightPixels);

    // Binds it for drawing and reading; Unbind returns to the window's framebuffer.
    void Bind() const;
    static void Unbind();
    bool Complete() const { return complete; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width, height;
    GlObject framebuffer;
    GlObject color;
    GlObject depth;
    bool complete = false;
};

} // namespace gw
