#pragma once
// A linked GL program built from GLSL written in the common subset of GLSL ES 3.00 and GLSL 3.30:
// the version line, default precisions and `#define` lines are prepended here, so one source
// serves both dialects and several variants. Vertex attributes use fixed locations (`layout`),
// shared by every program, so one vertex array serves the lit and the shadow pass alike.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "render/GlContext.h"
#include "render/GlObject.h"

namespace gw {

class ProgramBinaryCache;

class ShaderProgram {
public:
    ShaderProgram() = default;
    // Empty (false) with `error` set to the compiler's or linker's log, naming `label`. With a
    // cache, a program kept there is taken as it is and one compiled here is kept.
    static ShaderProgram Build(GlDialect dialect, std::string_view label, std::string_view vertexSource,
                               std::string_view fragmentSource, const std::vector<std::string>& defines,
                               std::string& error, ProgramBinaryCache* cache = nullptr);

    explicit operator bool() const { return static_cast<bool>(program); }
    GLuint Name() const { return program.Name(); }
    void Use() const { glUseProgram(program.Name()); }

    // -1 for a uniform the compiler removed; setting it is then a no-op, as in GL.
    GLint Location(const char* uniform);
    void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void Set(const char* uniform, Vector2 v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, Vector3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const float (&rgba)[4]) { glUniform4fv(Location(uniform), 1, rgba); }
    void Set(const char* uniform, const Matrix4x4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.m); }

private:
    GlObject program;
    std::unordered_map<std::string, GLint> locations;   // keyed by name; uniforms are few
};

} // namespace gw
