#include "render/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace gw {

namespace {

struct ContextRequest {
    int profile;
    int major;
    int minor;
    GlDialect dialect;
};

constexpr ContextRequest Requests[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, GlDialect::Es300},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, GlDialect::Core330},
};

const char* GlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

} // namespace

void GlContext::RequestWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<GlContext> GlContext::Create(SDL_Window& window, std::string& error)
{
    std::string reasons;
    for (const ContextRequest& request : Requests) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GLContext context = SDL_GL_CreateContext(&window);
        if (context) {
            auto made = std::unique_ptr<GlContext>(new GlContext(window, context, request.dialect));
            Log::Info("GL: %s", made->Description().c_str());
            return made;
        }
        if (!reasons.empty()) reasons += "; ";
        reasons += (request.dialect == GlDialect::Es300 ? "OpenGL ES 3.0: " : "OpenGL 3.3: ");
        reasons += SDL_GetError();
    }
    error = "no OpenGL ES 3.0 or OpenGL 3.3 context could be created (" + reasons + ")";
    return nullptr;
}

GlContext::GlContext(SDL_Window& window_, void* context_, GlDialect dialect_)
    : window(window_), context(context_), dialect(dialect_)
{
}

GlContext::~GlContext()
{
    SDL_GL_DeleteContext(context);
}

bool GlContext::SetVsync(bool on)
{
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

std::string GlContext::Description() const
{
    return std::string(GlString(GL_VERSION)) + " / " + GlString(GL_RENDERER);
}

void GlContext::Present()
{
    SDL_GL_SwapWindow(&window);
}

void GlContext::Finish()
{
    glFinish();
}

} // namespace gw
