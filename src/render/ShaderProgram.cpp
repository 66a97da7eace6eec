/*
 * Builds a linked GL program from two GLSL bodies, or takes one back from the binary cache. Build
 * puts a generated preamble before each body and asks the cache first; on a miss it compiles both
 * stages, links them and stores the result. A failed stage or link ends the build with an empty
 * program and the reason in `error`. All of it needs a current GL context, and uniform locations
 * are looked up later, on first use.
 */
#include "render/ShaderProgram.h"

#include "render/ProgramBinaryCache.h"

namespace gw {

namespace {

// The version line has to come first in a shader, so the bodies carry none. Only fragment shaders
// get sampler precisions here; a vertex shader using sampler2DShadow must qualify it itself, as
// GLSL ES has no default for that type.
std::string Preamble(GlDialect dialect, bool fragment, const std::vector<std::string>& defines)
{
    std::string text = dialect == GlDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    text += "precision highp float;\nprecision highp int;\n";
    if (fragment) text += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    for (const std::string& define : defines) text += "#define " + define + "\n";
    // Restarts the numbering, so line numbers in a compile log count within the body however many
    // defines precede it.
    text += "#line 1\n";
    return text;
}

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the terminating null. A length of 0 still gives one character, which the
    // trimming below removes, leaving an empty log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GlObject Compile(GLenum stage, const std::string& source, std::string& log)
{
    GlObject shader(GlKind::Shader, glCreateShader(stage));
    const char* text = source.c_str();
    glShaderSource(shader.Name(), 1, &text, nullptr);
    glCompileShader(shader.Name());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Name(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(shader.Name(), false);
        return {};
    }
    return shader;
}

// Part of the cache key: a program binary is only good for the driver that made it, so a changed
// version string must miss.
std::string DriverName()
{
    std::string name;
    for (GLenum which : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(which));
        name += text ? text : "?";
        name += '\n';
    }
    return name;
}

} // namespace

ShaderProgram ShaderProgram::Build(GlDialect dialect, std::string_view label, std::string_view vertexSource,
                                   std::string_view fragmentSource, const std::vector<std::string>& defines,
                                   std::string& error, ProgramBinaryCache* cache)
{
    // The preamble is part of the text handed to the cache, so dialect and defines tell variants
    // of one body apart.
    const std::string vertexText = Preamble(dialect, false, defines) + std::string(vertexSource);
    const std::string fragmentText = Preamble(dialect, true, defines) + std::string(fragmentSource);
    const std::string driver = cache ? DriverName() : std::string();
    if (cache) {
        if (GlObject kept = cache->Load(driver, vertexText, fragmentText)) {
            ShaderProgram result;
            result.program = std::move(kept);
            return result;
        }
    }
    std::string log;
    const GlObject vertex = Compile(GL_VERTEX_SHADER, vertexText, log);
    if (!vertex) {
        error = std::string(label) + ": vertex shader: " + log;
        return {};
    }
    const GlObject fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, log);
    if (!fragment) {
        error = std::string(label) + ": fragment shader: " + log;
        return {};
    }
    ShaderProgram result;
    result.program = GlObject(GlKind::Program, glCreateProgram());
    glAttachShader(result.program.Name(), vertex.Name());
    glAttachShader(result.program.Name(), fragment.Name());
    // The hint only takes effect at the next link, so it must precede glLinkProgram.
    if (cache) glProgramParameteri(result.program.Name(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(result.program.Name());
    GLint ok = GL_FALSE;
    glGetProgramiv(result.program.Name(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(label) + ": link: " + InfoLog(result.program.Name(), true);
        return {};
    }
    if (cache) cache->Store(driver, vertexText, fragmentText, result.program.Name());
    return result;
}

// A result of -1 is remembered too, so an absent uniform costs one GL query, not one per call.
GLint ShaderProgram::Location(const char* uniform)
{
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    const GLint location = glGetUniformLocation(program.Name(), uniform);
    locations.emplace(uniform, location);
    return location;
}

} // namespace gw
