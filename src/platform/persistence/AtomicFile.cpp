#include "platform/persistence/AtomicFile.h"

#include <cerrno>
#include <cstdlib>   // mkostemp
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace gw {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// Makes the rename itself durable. Best effort: the new file is complete either way.
void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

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

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error, const AtomicWriteFault& fault)
{
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";

    // The step that failed and why; the temporary file is removed below.
    auto fail = [&](AtomicWriteStep step, int code) {
        error = std::string(AtomicWriteStepName(step)) + ": " + Reason(code);
        return false;
    };
    auto injected = [&](AtomicWriteStep step) { return fault && fault(step); };

    // A unique name, so two writers never share a temporary file; mkostemp makes it 0600.
    std::string temporary = path + ".tmp-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    if (injected(AtomicWriteStep::CreateTemporary)) return fail(AtomicWriteStep::CreateTemporary, EACCES);
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(AtomicWriteStep::CreateTemporary, errno);
    temporary.assign(name.data());

    auto abandon = [&](AtomicWriteStep step, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return fail(step, code);
    };

    int code = 0;
    if (injected(AtomicWriteStep::Write)) return abandon(AtomicWriteStep::Write, EIO);
    if (!WriteAll(fd, bytes, code)) return abandon(AtomicWriteStep::Write, code);
    if (injected(AtomicWriteStep::Flush)) return abandon(AtomicWriteStep::Flush, EIO);
    if (::fsync(fd) != 0) return abandon(AtomicWriteStep::Flush, errno);
    if (injected(AtomicWriteStep::Close)) return abandon(AtomicWriteStep::Close, EIO);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(AtomicWriteStep::Close, errno);
    if (injected(AtomicWriteStep::Rename)) return abandon(AtomicWriteStep::Rename, EIO);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon(AtomicWriteStep::Rename, errno);

    FlushFolder(folder);
    return true;
}

} // namespace gw
