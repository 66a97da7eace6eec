/*
 * Connects the progress record to its place on disk. Loading opens the file, checks the open
 * descriptor, reads into a fixed buffer and decodes the bytes as a whole, so the caller gets
 * either a complete record or the defaults. Saving encodes in memory and passes the bytes to the
 * atomic writer.
 */
#include "platform/persistence/ProgressFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/ProgressRecord.h"

namespace gw {

namespace {

ProgressLoadResult Failed(const std::string& path, std::string reason)
{
    Log::Error("PROGRESS: [%s] unreadable, keeping the defaults: %s", path.c_str(), reason.c_str());
    ProgressLoadResult result;
    result.status = ProgressLoadStatus::Failed;
    result.error = std::move(reason);
    return result;
}

} // namespace

ProgressLoadResult LoadProgress(const std::string& path)
{
    if (path.empty()) return Failed(path, "no persistent data folder");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A first start: the default result says NoFile and nothing is logged.
        if (errno == ENOENT) return {};
        return Failed(path, std::strerror(errno));
    }
    struct stat info {};
    // The descriptor is examined, not the path, so the check and the reads concern the same file
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failed(path, "not a regular file");
    }

    // One byte more than allowed tells an oversized file from one of exactly the limit.
    std::array<std::uint8_t, MaxProgressFileBytes + 1> buffer{};
    std::size_t size = 0;
    // A read may return less than asked, so it repeats until end of file or a full buffer. 4096
    // bytes pass; a longer file stops the loop at 4097 and is refused below.
    while (size < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may change errno.
            const int code = errno;
            ::close(fd);
            return Failed(path, std::strerror(code));
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (size > MaxProgressFileBytes) {
        return Failed(path, "larger than " + std::to_string(MaxProgressFileBytes) + " bytes");
    }

    // An empty file is damaged, not missing: decoding fails at byte 0 and the result is Failed.
    const ProgressDecodeResult decoded = DecodeProgressRecord(std::span(buffer.data(), size));
    if (!decoded.record) return Failed(path, decoded.error.Describe());
    ProgressLoadResult result;
    result.status = ProgressLoadStatus::Loaded;
    // Only the player's values are kept; the ids and library name of the loaded file are dropped,
    // and a later save writes the default ones.
    result.data = decoded.record->data;
    return result;
}

bool SaveProgress(const std::string& path, const GameData& data)
{
    return SaveProgress(path, data, PosixFileSystem::Instance());
}

bool SaveProgress(const std::string& path, const GameData& data, FileSystem& fileSystem)
{
    // This text stands when the path is empty, because the && then skips both the encoding and the
    // write.
    std::string error = "no persistent data folder";
    if (!path.empty() && WriteFileAtomically(path, EncodeGameData(data), error, fileSystem)) return true;
    Log::Error("PROGRESS: [%s] not saved, the previous file is kept: %s", path.c_str(), error.c_str());
    return false;
}

} // namespace gw
