#pragma once
// The progress file's one [MS-NRBF] stream, in this order:
//   serialisation header   record 0: root id, header id -1, format version 1.0
//   library                record 12: library id and the name of the game's code library
//   class                  record 5: object id, class "GameData", the members "maxLevel" (Int32),
//                          "okLevel" (Int32) and "isCompleteLevel1" (Boolean) with their binary
//                          and primitive type codes, the library id; then the three values
//   message end            record 11
// A .NET binary formatter reads it given a type binder that maps our library name to its own
// class, and writes it (with its own library name) for a class of that name and those fields.
//
// The reader accepts that shape and nothing else. It compares names in place, so it never builds
// a type, or allocates, from what the file says; any other input is an error that names the field
// and its byte offset.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/persistence/GameData.h"
#include "platform/persistence/NrbfWire.h"

namespace gw {

inline constexpr std::string_view GameDataClassName = "GameData";
// What we write; any library name is read back, because the class name alone decides the type.
inline constexpr std::string_view GameDataLibraryName =
    "Gatewarden, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Longest library name read: the format's own limit, as .NET reads it (a file is bounded long
// before that, see MaxProgressFileBytes).
inline constexpr std::size_t MaxLibraryNameBytes = nrbf::MaxStringBytes;

// The stream's variable parts, as read or to be written.
struct ProgressRecord {
    GameData data;
    std::string libraryName = std::string(GameDataLibraryName);
    std::int32_t objectId = 1;    // also the header's root id; positive
    std::int32_t libraryId = 2;   // positive
};

std::vector<std::uint8_t> EncodeProgressRecord(const ProgressRecord& record);
// The bytes we store for `data`: our library name, object id 1, library id 2.
std::vector<std::uint8_t> EncodeGameData(const GameData& data);

struct ProgressDecodeResult {
    std::optional<ProgressRecord> record;   // set exactly when the stream was accepted
    nrbf::Error error;                      // otherwise, the first thing that was wrong
};

ProgressDecodeResult DecodeProgressRecord(std::span<const std::uint8_t> bytes);

} // namespace gw
