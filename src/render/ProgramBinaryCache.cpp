#include "render/ProgramBinaryCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace gw {

namespace {

constexpr char Magic[8] = {'G', 'W', 'P', 'R', 'O', 'G', '0', '1'};

// FNV-1a over the parts, with a separator, so ("ab", "c") and ("a", "bc") differ.
std::uint64_t Hash(std::uint64_t seed, std::initializer_list<std::string_view> parts)
{
    std::uint64_t h = 14695981039346656037ULL ^ seed;
    for (std::string_view part : parts) {
        for (unsigned char c : part) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0xffU) * 1099511628211ULL;
    }
    return h;
}

struct Header {
    char magic[8];
    std::uint64_t check;     // a second hash of the sources, against a name's collision
    std::uint32_t format;    // the driver's binary format
    std::uint32_t length;    // bytes of binary that follow
};

void ClearGlErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

ProgramBinaryCache::ProgramBinaryCache(std::string folder_) : folder(std::move(folder_)) {}

bool ProgramBinaryCache::DriverSupports()
{
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    ClearGlErrors();
    return formats > 0;
}

std::string ProgramBinaryCache::PathOf(std::uint64_t key) const
{
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(folder) / name).string();
}

GlObject ProgramBinaryCache::Load(std::string_view driver, std::string_view vertex, std::string_view fragment)
{
    if (folder.empty()) return {};
    const std::uint64_t key = Hash(0, {driver, vertex, fragment});
    std::ifstream file(PathOf(key), std::ios::binary);
    if (!file) return {};
    Header header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return {};
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.check != Hash(1, {driver, vertex, fragment}) ||
        header.length == 0 || header.length > (64U << 20)) {
        return {};
    }
    std::vector<char> binary(header.length);
    if (!file.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return {};

    ClearGlErrors();
    GlObject program(GlKind::Program, glCreateProgram());
    glProgramBinary(program.Name(), header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Name(), GL_LINK_STATUS, &linked);
    const bool failed = glGetError() != GL_NO_ERROR || linked != GL_TRUE;
    ClearGlErrors();
    if (failed) {
        Log::Info("RENDER: a kept program was refused by the driver; compiling it again");
        return {};
    }
    return program;
}

void ProgramBinaryCache::Store(std::string_view driver, std::string_view vertex, std::string_view fragment,
                               GLuint program)
{
    if (folder.empty() || unwritable) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        ClearGlErrors();
        return;
    }
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) {
        ClearGlErrors();
        return;
    }
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.check = Hash(1, {driver, vertex, fragment});
    header.format = format;
    header.length = static_cast<std::uint32_t>(written);

    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = PathOf(Hash(0, {driver, vertex, fragment}));
    // Written beside and renamed over, so a reader never meets half a file.
    const std::string partial = path + ".part";
    bool ok = false;
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        ok = file && file.write(reinterpret_cast<const char*>(&header), sizeof header) &&
             file.write(binary.data(), written) && file.flush();
    }
    if (ok) {
        std::error_code error;
        std::filesystem::rename(partial, path, error);
        ok = !error;
    }
    if (!ok) {
        std::filesystem::remove(partial, ignored);
        unwritable = true;
        Log::Warn("RENDER: compiled programs cannot be kept in [%s]; each start compiles them", folder.c_str());
    }
}

} // namespace gw
