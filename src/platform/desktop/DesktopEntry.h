#pragma once
// Reading freedesktop.org desktop entries (<id>.desktop) far enough to tell whether an app is
// installed and to start it without a shell: the [Desktop Entry] group's keys, the string escapes,
// and the Exec key's quoting and field codes.

#include "platform/desktop/DesktopOnly.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

// Plain reverse-domain names only: at least two segments of [A-Za-z0-9_-], separated by single
// dots, at most 255 bytes. Such an id can never name a path outside the applications folder.
bool IsReverseDomainId(std::string_view id);

struct DesktopEntry {
    std::string type;      // "Application" for apps
    std::string name;
    std::string exec;      // unescaped string value; Exec quoting still applies
    std::string tryExec;   // may be empty
    std::string path;      // working folder; may be empty
    std::string icon;      // may be empty
    bool hidden = false;   // true: the entry counts as deleted
};

// Entries larger than this are refused unread.
inline constexpr std::size_t MaxDesktopEntryBytes = 64 * 1024;

// The keys of the [Desktop Entry] group; localised variants (Name[de]) are skipped. nullopt with
// `error` set for a file that breaks the format.
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text, std::string& error);

// The program and its arguments from Exec: quoting undone, file and URL field codes (%f %F %u %U
// and the deprecated ones) dropped since we pass none, %i, %c and %k expanded, %% made %. Arguments
// holding a shell character outside quotes are refused rather than guessed at. `entryPath` is
// what %k expands to.
std::optional<std::vector<std::string>> ExecCommand(const DesktopEntry& entry,
                                                    const std::string& entryPath, std::string& error);

} // namespace gw
