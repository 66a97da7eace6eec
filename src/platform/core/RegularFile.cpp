/*
 * Opens a path, checks that it is a regular file, and reads it whole up to a size limit.
 * OpenRegularFile reports a refusal through its out parameter, which ReadRegularFile returns
 * unchanged. A refused read carries a status and a reason but none of the bytes read so far.
 */
#include "platform/core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gw {

namespace {

RegularFileResult Refused(RegularFileStatus status, std::string reason)
{
    RegularFileResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

} // namespace

// On success the caller owns the descriptor and must close it; refusal is written only when -1 is
// returned.
int OpenRegularFile(const std::string& path, RegularFileResult& refusal)
{
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        // A socket, or a device without its driver, cannot be opened at all.
        if (code == ENXIO) {
            refusal = Refused(RegularFileStatus::NotRegular, "not a regular file");
        } else {
            refusal = Refused(code == ENOENT ? RegularFileStatus::Missing : RegularFileStatus::Failed, std::strerror(code));
        }
        return -1;
    }
    struct stat info {};
    // Checking the open descriptor instead of the path ensures that the file tested is the one
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refusal = Refused(RegularFileStatus::NotRegular, "not a regular file");
        return -1;
    }
    return fd;
}

RegularFileResult ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    RegularFileResult refusal;
    const int fd = OpenRegularFile(path, refusal);
    if (fd < 0) return refusal;

    RegularFileResult result;
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close may overwrite errno.
            const int code = errno;
            ::close(fd);
            return Refused(RegularFileStatus::Failed, std::strerror(code));
        }
        if (n == 0) break;
        // The size never passes maxBytes, so the subtraction cannot wrap. With a limit of 20000
        // and 16384 bytes held, 3616 more fit and 3617 are refused.
        if (static_cast<std::size_t>(n) > maxBytes - result.bytes.size()) {
            ::close(fd);
            return Refused(RegularFileStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        result.bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = RegularFileStatus::Read;
    return result;
}

} // namespace gw
