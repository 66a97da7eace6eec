#pragma once
// Replacing a file so that a crash, a full disk or a power loss at any moment leaves either the old
// file or the new one, never a mix: the bytes go to a new temporary file in the same folder (so the
// rename cannot cross file systems), are flushed to the disk, and the temporary file is renamed
// over the target. A failure before the rename removes the temporary file and leaves the target
// as it was. A symbolic link is written through: the file it leads to is replaced, in that file's
// folder, and the link stays. A replaced file keeps its permission bits; a new one is the owner's
// alone. POSIX only.

#include <cstdint>
#include <span>
#include <string>

#include "platform/persistence/FileSystem.h"

namespace gw {

enum class AtomicWriteStep { CreateTemporary, Write, Flush, Close, Rename };

const char* AtomicWriteStepName(AtomicWriteStep step);

// False with `error` set ("<step>: <reason>") when the target was not replaced.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
// The same through the given file system (tests script its failures).
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                         FileSystem& fileSystem);

// Removes the temporary files that writes of `path` left when they were stopped before their
// rename (a killed process, a power loss). Call it before any write of `path` may be running.
// Returns how many were removed.
int RemoveLeftTemporaries(const std::string& path);

} // namespace gw
