#pragma once
// Where a program of the game finds its content: the desktop game and the headless runner look in
// the same places.

#include <string>

namespace gw {

// The content folder: `requested` (--content) when given, else the first that exists of
// `<exeFolder>/../content` (the build tree) and `<exeFolder>/../share/gatewarden` (installed).
// Empty with `error` set when none is a folder.
std::string FindContentFolder(const std::string& exeFolder, const std::string& requested, std::string& error);

} // namespace gw
