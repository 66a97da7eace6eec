#include "platform/persistence/ProgressFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/ProgressRecord.h"

namespace gw {

namespace {

// A damaged file behind a link is copied, not moved; one larger than this is not worth keeping.
constexpr std::size_t MaxDamagedCopyBytes = 1024 * 1024;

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
    const RegularFileResult file = ReadRegularFile(path, MaxProgressFileBytes);
    if (file.status == RegularFileStatus::Missing) return {};
    if (file.status != RegularFileStatus::Read) return Failed(path, file.reason);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    const ProgressDecodeResult decoded = DecodeProgressRecord(std::span(bytes, file.bytes.size()));
    if (!decoded.record) return Failed(path, decoded.error.Describe());
    ProgressLoadResult result;
    result.status = ProgressLoadStatus::Loaded;
    result.data = decoded.record->data;
    return result;
}

void KeepDamagedProgress(const std::string& path)
{
    const std::string kept = path + DamagedProgressSuffix;
    std::error_code ec;
    const bool link = std::filesystem::is_symlink(path, ec);
    std::string error;
    if (link) {
        // The save writes through the link, so the link stays and the file it leads to is copied.
        const RegularFileResult file = ReadRegularFile(path, MaxDamagedCopyBytes);
        if (file.status == RegularFileStatus::Missing) return;
        if (file.status != RegularFileStatus::Read) {
            error = file.reason;
        } else {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
            WriteFileAtomically(kept, std::span(bytes, file.bytes.size()), error);
        }
    } else if (::rename(path.c_str(), kept.c_str()) != 0) {
        if (errno == ENOENT) return;
        error = std::strerror(errno);
    }
    if (error.empty()) {
        Log::Warn("PROGRESS: [%s] could not be read; it is kept as [%s]", path.c_str(), kept.c_str());
    } else {
        Log::Error("PROGRESS: [%s] could not be kept as [%s]: %s", path.c_str(), kept.c_str(), error.c_str());
    }
}

bool SaveProgress(const std::string& path, const GameData& data)
{
    return SaveProgress(path, data, PosixFileSystem::Instance());
}

bool SaveProgress(const std::string& path, const GameData& data, FileSystem& fileSystem)
{
    std::string error = "no persistent data folder";
    if (!path.empty() && WriteFileAtomically(path, EncodeGameData(data), error, fileSystem)) return true;
    Log::Error("PROGRESS: [%s] not saved, the previous file is kept: %s", path.c_str(), error.c_str());
    return false;
}

} // namespace gw
