/*
 * Moves JSON documents between memory and disk. Loading narrows the input in steps: a bounded
 * read, a nesting scan, then the parser, and each refusal leaves through Failed with a null value.
 * Saving formats the whole document in memory first and hands the bytes to the atomic writer.
 */
#include "platform/persistence/JsonFile.h"

#include <span>

#include "platform/core/RegularFile.h"
#include "platform/persistence/AtomicFile.h"

namespace gw {

namespace {

JsonLoadResult Failed(std::string reason)
{
    JsonLoadResult result;
    result.status = JsonLoadStatus::Failed;
    result.error = std::move(reason);
    return result;
}

// The parser recurses once per level, so a deep file is refused before it is parsed.
bool NestsTooDeep(const std::string& text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > MaxJsonDepth) return true;
        } else if (c == '}' || c == ']') {
            // A stray closer can take the depth below zero, but the parser stops with an error at
            // that same closer.
            --depth;
        }
    }
    return false;
}

} // namespace

JsonLoadResult ParseJsonText(const std::string& text)
{
    if (NestsTooDeep(text)) return Failed("nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
    JsonLoadResult result;
    // The last argument turns exceptions off; bad text comes back as a discarded value, which
    // Failed then leaves behind by building a fresh result.
    result.value = nlohmann::json::parse(text, nullptr, false);
    if (result.value.is_discarded()) return Failed("not valid JSON");
    result.status = JsonLoadStatus::Loaded;
    return result;
}

JsonLoadResult LoadJsonFile(const std::string& path, std::size_t maxBytes)
{
    if (path.empty()) return Failed("no persistent data folder");
    const RegularFileResult file = ReadRegularFile(path, maxBytes);
    // The default result has status NoFile, so a missing file is not reported as a failure.
    if (file.status == RegularFileStatus::Missing) return {};
    if (file.status == RegularFileStatus::TooLarge) return Failed("larger than " + std::to_string(maxBytes) + " bytes");
    if (file.status != RegularFileStatus::Read) return Failed(file.reason);
    return ParseJsonText(file.bytes);
}

bool SaveJsonFile(const std::string& path, const nlohmann::json& value, std::string& error)
{
    if (path.empty()) {
        error = "no persistent data folder";
        return false;
    }
    const std::string text = value.dump(2) + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileAtomically(path, std::span(bytes, text.size()), error);
}

} // namespace gw
