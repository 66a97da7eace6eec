#include "platform/persistence/AtomicFile.h"

#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace gw {

const char* AtomicWriteStepName(AtomicWriteStep step)
{
    switch (step) {
    case AtomicWriteStep::CreateTemporary: return "creating the temporary file";
    case AtomicWriteStep::Write: return "writing";
    case AtomicWriteStep::Flush: return "flushing to disk";
    case AtomicWriteStep::Close: return "closing";
    case AtomicWriteStep::Rename: return "renaming over the old file";
    }
    return "?";
}

namespace {

constexpr const char* TemporaryInfix = ".tmp-";
constexpr std::size_t UniquePartLength = 6;   // mkstemp's "XXXXXX"

// The file that `path` leads to through any symbolic links; it need not exist. A cycle of links
// ends at the last one tried, which the rename then replaces.
std::filesystem::path FinalTarget(const std::filesystem::path& path)
{
    constexpr int MaxLinks = 40;   // as the kernel allows
    std::filesystem::path current = path;
    for (int hop = 0; hop < MaxLinks; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(current, ec)) return current;
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    return WriteFileAtomically(path, bytes, error, PosixFileSystem::Instance());
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                         FileSystem& fileSystem)
{
    const std::filesystem::path target = FinalTarget(path);
    const std::string targetPath = target.string();
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";
    struct stat existing {};
    const bool replacing = ::stat(targetPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    // The step that failed and why; the temporary file is removed below.
    auto fail = [&](AtomicWriteStep step, int code) {
        error = std::string(AtomicWriteStepName(step)) + ": " + std::strerror(code);
        return false;
    };

    // A unique name, so two writers never share a temporary file.
    std::string temporary = targetPath + TemporaryInfix + std::string(UniquePartLength, 'X');
    int fd = -1;
    if (const int code = fileSystem.CreateTemporary(temporary, fd)) return fail(AtomicWriteStep::CreateTemporary, code);

    auto abandon = [&](AtomicWriteStep step, int code) {
        if (fd >= 0) fileSystem.Close(fd);
        fileSystem.Remove(temporary);
        return fail(step, code);
    };

    // Best effort: when it fails the file is the owner's alone, which loses nothing.
    if (replacing) fileSystem.SetMode(fd, existing.st_mode & 07777u);
    if (const int code = fileSystem.Write(fd, bytes)) return abandon(AtomicWriteStep::Write, code);
    if (const int code = fileSystem.Flush(fd)) return abandon(AtomicWriteStep::Flush, code);
    const int closed = fileSystem.Close(fd);
    fd = -1;
    if (closed != 0) return abandon(AtomicWriteStep::Close, closed);
    if (const int code = fileSystem.Rename(temporary, targetPath)) return abandon(AtomicWriteStep::Rename, code);

    fileSystem.FlushFolder(folder);
    return true;
}

int RemoveLeftTemporaries(const std::string& path)
{
    const std::filesystem::path target = FinalTarget(path);
    const std::string prefix = target.filename().string() + TemporaryInfix;
    std::error_code ec;
    std::filesystem::directory_iterator entries(target.has_parent_path() ? target.parent_path() : ".", ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + UniquePartLength || name.rfind(prefix, 0) != 0) continue;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

} // namespace gw
