#pragma once
// Replacing a file so that a crash, a full disk or a power loss at any moment leaves either the old
// file or the new one, never a mix: the bytes go to a new temporary file in the same folder (so the
// rename cannot cross file systems), are flushed to the disk, and the temporary file is renamed
// over the target. A failure before the rename removes the temporary file and leaves the target
// as it was. POSIX only.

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

} // namespace gw
