#pragma once
// The whole frame: the 3D scene, then the canvases over it, into the bound framebuffer at the
// Screen's size. What front ends and tests hold. Needs a current GL context for its whole life.

#include <string>

#include "render/CanvasRenderer.h"
#include "render/GlContext.h"
#include "render/SceneRenderer.h"

namespace gw {

class ProgramBinaryCache;
class Scene;
class Screen;

class Renderer {
public:
    // `contentFolder`: where the scene's sprites and fonts are found. `programs`, when given, keeps
    // compiled programs between runs and must outlive the renderer.
    Renderer(GlDialect dialect, const std::string& contentFolder, ProgramBinaryCache* programs = nullptr);

    // `timeSeconds` animates water and fire; pass the scene's game time. Prepare then Submit.
    void Draw(const Scene& scene, const Screen& screen, float timeSeconds);
    // The processor's share of a frame, which draws nothing (see SceneRenderer::Prepare), and the
    // drawing of what was prepared, canvases included. Nothing may change the scene in between.
    void Prepare(const Scene& scene, const Screen& screen, float timeSeconds);
    void Submit(const Screen& screen);

    // False when a shader failed to build (the reason is in the log).
    bool Ready() const { return scene.Ready() && canvas.Ready(); }
    // Of the last Draw, canvas draws included.
    FrameStats Stats() const;

    SceneRenderer scene;
    CanvasRenderer canvas;
};

} // namespace gw
