#pragma once
// GLSL of the renderer, in the subset that GLSL ES 3.00 and GLSL 3.30 share (ShaderProgram adds the
// version line). Attribute locations are those of MeshCache.h and CanvasBatch.h.
//
// The lit program has one variant, by define: WATER, a rippling, glinting translucent surface. The
// sky program needs SKY_COLUMNS and SKY_ROWS defined (SkyGrid.h) and has one variant: SUN, its disc.
// Colours are linear throughout and encoded for the (non-sRGB) framebuffer at the end of each
// fragment shader with gamma 2 (a square root), close to sRGB and far cheaper on a software
// rasteriser (the sky's grid encodes at its vertices); sprite pixels are decoded the same way (squared).

namespace gw::shaders {

extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const BlobVertex;
extern const char* const BlobFragment;
extern const char* const SkyColor;      // put before both of the sky's shaders
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const CanvasVertex;
extern const char* const CanvasFragment;

} // namespace gw::shaders
