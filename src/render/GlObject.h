#pragma once
// Ownership of one GL object name: deleted with its owner, moved but never copied. Every GL object
// of the renderer lives in one of these, so a renderer torn down with its context leaks nothing.
// Destroy owners while their context is current.

#include <epoxy/gl.h>

#include <utility>

namespace gw {

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program, Shader };

class GlObject {
public:
    GlObject() = default;
    GlObject(GlKind kind_, GLuint name_) : kind(kind_), name(name_) {}
    ~GlObject() { Release(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : kind(other.kind), name(std::exchange(other.name, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept
    {
        if (this != &other) {
            Release();
            kind = other.kind;
            name = std::exchange(other.name, 0);
        }
        return *this;
    }

    static GlObject NewBuffer();
    static GlObject NewVertexArray();
    static GlObject NewTexture();
    static GlObject NewFramebuffer();
    static GlObject NewRenderbuffer();

    GLuint Name() const { return name; }
    explicit operator bool() const { return name != 0; }
    void Release();

private:
    GlKind kind = GlKind::Buffer;
    GLuint name = 0;   // 0: owns nothing
};

inline GlObject GlObject::NewBuffer()
{
    GLuint n = 0;
    glGenBuffers(1, &n);
    return {GlKind::Buffer, n};
}

inline GlObject GlObject::NewVertexArray()
{
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return {GlKind::VertexArray, n};
}

inline GlObject GlObject::NewTexture()
{
    GLuint n = 0;
    glGenTextures(1, &n);
    return {GlKind::Texture, n};
}

inline GlObject GlObject::NewFramebuffer()
{
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return {GlKind::Framebuffer, n};
}

inline GlObject GlObject::NewRenderbuffer()
{
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return {GlKind::Renderbuffer, n};
}

inline void GlObject::Release()
{
    if (name == 0) return;
    switch (kind) {
    case GlKind::Buffer: glDeleteBuffers(1, &name); break;
    case GlKind::VertexArray: glDeleteVertexArrays(1, &name); break;
    case GlKind::Texture: glDeleteTextures(1, &name); break;
    case GlKind::Framebuffer: glDeleteFramebuffers(1, &name); break;
    case GlKind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    case GlKind::Program: glDeleteProgram(name); break;
    case GlKind::Shader: glDeleteShader(name); break;
    }
    name = 0;
}

} // namespace gw
