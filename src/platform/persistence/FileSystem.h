#pragma once
// The file-system calls that replacing a file makes, behind one interface so that tests can make
// any of them fail (or stop the process there) without a real full disk. The game uses
// PosixFileSystem; a test derives from it and overrides the calls it scripts.
//
// Every call that can fail returns 0 on success or the errno value that says why.

#include <cstdint>
#include <span>
#include <string>

namespace gw {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Creates and opens a new file, readable and writable by the owner only, named after
    // `nameTemplate` whose trailing "XXXXXX" is replaced in place by a unique part.
    virtual int CreateTemporary(std::string& nameTemplate, int& fd) = 0;
    // All of `bytes`, however many calls the system needs.
    virtual int Write(int fd, std::span<const std::uint8_t> bytes) = 0;
    // Until the bytes are on the disk.
    virtual int Flush(int fd) = 0;
    // The descriptor is released even when this reports a failure.
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Best effort: nothing to report when the file is already gone.
    virtual void Remove(const std::string& path) = 0;
    // Makes a rename in `folder` durable. Best effort: the renamed file is complete either way.
    virtual void FlushFolder(const std::string& folder) = 0;
};

class PosixFileSystem : public FileSystem {
public:
    // The one the game uses; stateless, so one instance serves every caller.
    static PosixFileSystem& Instance();

    int CreateTemporary(std::string& nameTemplate, int& fd) override;
    int Write(int fd, std::span<const std::uint8_t> bytes) override;
    int Flush(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    void Remove(const std::string& path) override;
    void FlushFolder(const std::string& folder) override;
};

} // namespace gw
