#pragma once
// The XDG base-directory data folders, highest precedence first: $XDG_DATA_HOME (default
// $HOME/.local/share), then each folder of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share). Relative paths are invalid by the XDG rules and skipped.

#include "platform/desktop/DesktopOnly.h"

#include <filesystem>
#include <vector>

namespace gw {

// Pure: the variables' values, nullptr for an unset one.
std::vector<std::filesystem::path> XdgDataFolders(const char* dataHome, const char* dataDirs,
                                                  const char* home);
// The same from this process's environment.
std::vector<std::filesystem::path> XdgDataFoldersFromEnvironment();

} // namespace gw
