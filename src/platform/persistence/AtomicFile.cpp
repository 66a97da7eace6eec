/*
 * Replaces a file so that readers see either the old content or the new, never a partly written
 * mix. The bytes go to a temporary file, which is flushed and closed before it is renamed over the
 * target. Each file system call returns zero or an error code, and the first failure ends the
 * sequence with a message in error.
 */
#include "platform/persistence/AtomicFile.h"

#include <cstring>
#include <filesystem>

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

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    return WriteFileAtomically(path, bytes, error, PosixFileSystem::Instance());
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                         FileSystem& fileSystem)
{
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    // A bare name such as "save.dat" has no parent path, so the current folder is the one flushed.
    if (folder.empty()) folder = ".";

    // The step that failed and why; the temporary file is removed below.
    auto fail = [&](AtomicWriteStep step, int code) {
        error = std::string(AtomicWriteStepName(step)) + ": " + std::strerror(code);
        return false;
    };

    // A unique name, so two writers never share a temporary file.
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = -1;
    // Uses fail rather than abandon, as there is no temporary file to clean up yet.
    if (const int code = fileSystem.CreateTemporary(temporary, fd)) return fail(AtomicWriteStep::CreateTemporary, code);

    auto abandon = [&](AtomicWriteStep step, int code) {
        if (fd >= 0) fileSystem.Close(fd);
        fileSystem.Remove(temporary);
        return fail(step, code);
    };

    if (const int code = fileSystem.Write(fd, bytes)) return abandon(AtomicWriteStep::Write, code);
    if (const int code = fileSystem.Flush(fd)) return abandon(AtomicWriteStep::Flush, code);
    const int closed = fileSystem.Close(fd);
    // Cleared before the result is checked, so abandon does not close the same descriptor twice.
    fd = -1;
    if (closed != 0) return abandon(AtomicWriteStep::Close, closed);
    if (const int code = fileSystem.Rename(temporary, path)) return abandon(AtomicWriteStep::Rename, code);

    // Comes after the rename because it is the folder's entry that the rename changed.
    fileSystem.FlushFolder(folder);
    return true;
}

} // namespace gw
