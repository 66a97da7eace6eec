#pragma once
// Small JSON files of the data folder that the player may edit or damage by hand (the settings, the
// stars). Reading is defensive: the file must be an ordinary file no larger than the caller's
// limit, nest no deeper than MaxJsonDepth and parse as JSON; anything else is Failed with a reason.
// Writing replaces the file atomically (AtomicFile.h). Neither logs: the caller names the file's
// purpose in its own line.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

inline constexpr int MaxJsonDepth = 16;

enum class JsonLoadStatus { Loaded, NoFile, Failed };

struct JsonLoadResult {
    JsonLoadStatus status = JsonLoadStatus::NoFile;
    nlohmann::json value;   // the document when Loaded, null otherwise
    std::string error;      // why, when Failed
};

JsonLoadResult LoadJsonFile(const std::string& path, std::size_t maxBytes);
// The same for text in memory (the file's bytes).
JsonLoadResult ParseJsonText(const std::string& text);

// False with `error` set when the file was not replaced; the old one is then intact.
bool SaveJsonFile(const std::string& path, const nlohmann::json& value, std::string& error);

} // namespace gw
