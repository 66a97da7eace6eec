#pragma once
// Reading a file that must be an ordinary file. A FIFO, a device or a folder put where a data file
// belongs would block an open or a read for good (or feed it without end), so the file is opened
// without blocking and refused unless it is a regular file, before a byte is read.

#include <cstddef>
#include <limits>
#include <string>

namespace gw {

enum class RegularFileStatus { Read, Missing, NotRegular, TooLarge, Failed };

struct RegularFileResult {
    RegularFileStatus status = RegularFileStatus::Failed;
    std::string bytes;    // the whole file when Read
    std::string reason;   // why not, when not Read: "not a regular file", the system's message
};

// Up to `maxBytes`; a larger file is TooLarge and its bytes are not kept.
RegularFileResult ReadRegularFile(const std::string& path,
                                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The same checks for a file read a piece at a time: a file descriptor open for reading (the
// caller closes it), or -1 with `refusal` saying why as ReadRegularFile would.
int OpenRegularFile(const std::string& path, RegularFileResult& refusal);

} // namespace gw
