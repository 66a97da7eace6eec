#pragma once
// The real file system, except that one chosen step reports a failure as if the system had
// refused it, and a hook sees each step as it begins (to end the process there, for example).

#include <cerrno>
#include <functional>
#include <optional>

#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/FileSystem.h"

namespace gw::test {

class ScriptedFileSystem : public PosixFileSystem {
public:
    std::optional<AtomicWriteStep> failing;          // empty: every step runs for real
    std::function<void(AtomicWriteStep)> reached;    // may be empty

    int CreateTemporary(std::string& nameTemplate, int& fd) override
    {
        if (Refused(AtomicWriteStep::CreateTemporary)) return EACCES;
        return PosixFileSystem::CreateTemporary(nameTemplate, fd);
    }
    int Write(int fd, std::span<const std::uint8_t> bytes) override
    {
        if (Refused(AtomicWriteStep::Write)) return EIO;
        return PosixFileSystem::Write(fd, bytes);
    }
    int Flush(int fd) override
    {
        if (Refused(AtomicWriteStep::Flush)) return EIO;
        return PosixFileSystem::Flush(fd);
    }
    // As on Linux, a failed close still releases the descriptor.
    int Close(int fd) override
    {
        const bool refused = Refused(AtomicWriteStep::Close);
        const int code = PosixFileSystem::Close(fd);
        return refused ? EIO : code;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        if (Refused(AtomicWriteStep::Rename)) return EIO;
        return PosixFileSystem::Rename(from, to);
    }

private:
    bool Refused(AtomicWriteStep step)
    {
        if (reached) reached(step);
        return failing == step;
    }
};

} // namespace gw::test
