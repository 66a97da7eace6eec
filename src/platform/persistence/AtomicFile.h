#pragma once
// Replacing a file so that a crash, a full disk or a power loss at any moment leaves either the old
// file or the new one, never a mix: the bytes go to a new temporary file in the same folder (so the
// rename cannot cross file systems), are flushed to the disk, and the temporary file is renamed
// over the target. A failure before the rename removes the temporary file and leaves the target
// as it was. POSIX only.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace gw {

enum class AtomicWriteStep { CreateTemporary, Write, Flush, Close, Rename };

const char* AtomicWriteStepName(AtomicWriteStep step);

// Tests pass one to make a step fail as if the system had refused it: return true to fail.
using AtomicWriteFault = std::function<bool(AtomicWriteStep)>;

// False with `error` set ("<step>: <reason>") when the target was not replaced.
bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error, const AtomicWriteFault& fault = {});

} // namespace gw
