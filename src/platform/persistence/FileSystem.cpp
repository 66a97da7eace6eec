/*
 * Wraps each POSIX call so that its -1 and errno become a plain returned code, with 0 for success;
 * the object holds no state, and descriptors belong to the caller between calls.
 */
#include "platform/persistence/FileSystem.h"

#include <cerrno>
#include <cstdlib>   // mkostemp
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace gw {

PosixFileSystem& PosixFileSystem::Instance()
{
    static PosixFileSystem instance;
    return instance;
}

int PosixFileSystem::CreateTemporary(std::string& nameTemplate, int& fd)
{
    // mkostemp writes the unique part into its argument and needs a terminator, so it works on a
    // copy; the caller's string changes only on success.
    std::vector<char> name(nameTemplate.begin(), nameTemplate.end());
    name.push_back('\0');
    fd = ::mkostemp(name.data(), O_CLOEXEC);   // mode 0600
    if (fd < 0) return errno;
    nameTemplate.assign(name.data());
    return 0;
}

int PosixFileSystem::Write(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    // The system may take fewer bytes than offered: if 60 of 100 are taken, the next call starts
    // at byte 60. Empty input makes no call and succeeds.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int PosixFileSystem::Flush(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int PosixFileSystem::Close(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void PosixFileSystem::Remove(const std::string& path)
{
    ::unlink(path.c_str());
}

void PosixFileSystem::FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace gw
