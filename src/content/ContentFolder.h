#pragma once
// Where a program of the game finds its content: the desktop game and the headless runner look in
// the same places.

#include <string>

namespace gw {

// The content folder: `requested` (--content) when given, else the first that exists of
// `<exeFolder>/../content` (the build tree) and `<exeFolder>/../share/gatewarden` (installed).
// Empty with `error` set when none is a folder.
std::string FindContentFolder(const std::string& exeFolder, const std::string& requested, std::string& error);

// The folder of the running program, where the system says its file is (/proc/self/exe); the
// working folder when it does not say.
std::string ProgramFolder();

// FindContentFolder beside the running program: what the game, the runner and the benchmarks use.
std::string FindProgramContentFolder(const std::string& requested, std::string& error);

} // namespace gw
