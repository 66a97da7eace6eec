#pragma once
// The GL context of a window: OpenGL ES 3.0 (what phones run, and what Mesa gives under Xvfb), or a
// desktop 3.3 core context where a driver offers no ES profile; the shaders are written for both.
// Functions are loaded through libepoxy, which follows whichever context is current. One context
// per process, made current on the thread that draws (the main thread).

#include <memory>
#include <string>

struct SDL_Window;

namespace gw {

enum class GlDialect { Es300, Core330 };

class GlContext {
public:
    // Asks SDL for the framebuffer the renderer needs: double-buffered RGBA8 with a 24-bit depth
    // buffer. Call before creating the window; the window needs SDL_WINDOW_OPENGL.
    static void RequestWindowAttributes();
    // nullptr with `error` set to a one-line reason when neither kind of context can be made.
    static std::unique_ptr<GlContext> Create(SDL_Window& window, std::string& error);

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False when the driver refuses (Xvfb has no vertical blank); the frame rate is then unbounded.
    bool SetVsync(bool on);
    GlDialect Dialect() const { return dialect; }
    // "OpenGL ES 3.2 Mesa ... / llvmpipe ...", for the log and the benchmark report.
    std::string Description() const;
    // Shows the back buffer; with vsync, waits for the vertical blank.
    void Present();
    // Waits until every command so far has been carried out (benchmarks: a software rasteriser
    // may otherwise still be drawing when the next frame's clock starts).
    void Finish();

private:
    GlContext(SDL_Window& window, void* context, GlDialect dialect);
    SDL_Window& window;
    void* context;   // SDL_GLContext
    GlDialect dialect;
};

} // namespace gw
