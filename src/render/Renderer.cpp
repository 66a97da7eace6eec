#include "render/Renderer.h"

#include "platform/Screen.h"

namespace gw {

Renderer::Renderer(GlDialect dialect, const std::string& contentFolder) : scene(dialect), canvas(dialect, contentFolder) {}

void Renderer::Draw(const Scene& content, const Screen& screen, float timeSeconds)
{
    scene.Draw(content, screen, screen.Width(), screen.Height(), timeSeconds);
    canvas.Draw(screen, screen.Width(), screen.Height());
}

FrameStats Renderer::Stats() const
{
    FrameStats total = scene.Stats();
    total.drawCalls += canvas.DrawCalls();
    return total;
}

} // namespace gw
