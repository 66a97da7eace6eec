#pragma once
// GLSL of the renderer, in the subset that GLSL ES 3.00 and GLSL 3.30 share (ShaderProgram adds the
// version line). Attribute locations are those of MeshCache.h and CanvasBatch.h.
//
// Variants of the lit program, by define:
//   FLAT    one normal per face from screen-space derivatives, whatever the mesh's normals say
//   WATER   rippling, glinting translucent surface
// Colours are linear throughout and encoded for the (non-sRGB) framebuffer at the end of each
// fragment shader.

namespace gw::shaders {

extern const char* const LitVertex;
extern const char* const LitFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const CanvasVertex;
extern const char* const CanvasFragment;

} // namespace gw::shaders
