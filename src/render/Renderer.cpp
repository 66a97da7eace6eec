#include "render/Renderer.h"

#include "platform/scene3d/Screen.h"

namespace gw {

Renderer::Renderer(GlDialect dialect, const std::string& contentFolder, ProgramBinaryCache* programs)
    : scene(dialect, programs), canvas(dialect, contentFolder, programs)
{
}

void Renderer::Draw(const Scene& content, const Screen& screen, float timeSeconds)
{
    Prepare(content, screen, timeSeconds);
    Submit(screen);
}

void Renderer::Prepare(const Scene& content, const Screen& screen, float timeSeconds)
{
    scene.Prepare(content, screen, screen.Width(), screen.Height(), timeSeconds);
}

void Renderer::Submit(const Screen& screen)
{
    scene.Submit();
    canvas.Draw(screen, screen.Width(), screen.Height());
}

FrameStats Renderer::Stats() const
{
    FrameStats total = scene.Stats();
    total.drawCalls += canvas.DrawCalls();
    return total;
}

} // namespace gw
