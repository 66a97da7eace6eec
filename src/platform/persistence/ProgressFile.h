#pragma once
// Loading and saving the progress file ("gm.dat" in the persistent data folder, see
// SystemServices::ProgressFilePath). Both write their failures to the error log themselves, one
// tagged line each, so callers only decide what to do next and never log them again.

#include <cstddef>
#include <string>

#include "platform/persistence/FileSystem.h"
#include "platform/persistence/GameData.h"

namespace gw {

inline constexpr const char* ProgressFileName = "gm.dat";
// A file larger than this is refused before it is read; the record is 160 bytes.
inline constexpr std::size_t MaxProgressFileBytes = 4096;

enum class ProgressLoadStatus { Loaded, NoFile, Failed };

struct ProgressLoadResult {
    ProgressLoadStatus status = ProgressLoadStatus::NoFile;
    GameData data;       // the file's record when Loaded, the defaults otherwise
    std::string error;   // why, when Failed
};

// NoFile when nothing exists at `path` (a first start); Failed for an unreadable or damaged file.
ProgressLoadResult LoadProgress(const std::string& path);

// Replaces the file atomically (see AtomicFile.h): on failure the previous file stays intact.
bool SaveProgress(const std::string& path, const GameData& data);
// The same through the given file system (tests script its failures).
bool SaveProgress(const std::string& path, const GameData& data, FileSystem& fileSystem);

} // namespace gw
