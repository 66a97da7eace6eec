#pragma once
// Where the desktop game puts the player's screenshots and its compiled programs (its content:
// content/ContentFolder.h).

#include <string>

namespace gw::app {

// Screenshots go to the pictures folder: what `xdg-user-dir PICTURES` answered when that is a
// folder other than the home folder itself (its answer when nothing is configured), else
// `<home>/Pictures` when it exists, else the data folder.
std::string PicturesFolder(const std::string& xdgAnswer, const std::string& home, const std::string& dataFolder);
// The answer of `xdg-user-dir PICTURES`; empty when the tool is missing or says nothing.
std::string AskXdgPicturesFolder();

// Compiled programs are kept in `<XDG_CACHE_HOME>/gatewarden/programs`, or in
// `<home>/.cache/gatewarden/programs` when XDG_CACHE_HOME is unset, empty or relative (which the
// XDG rules say to ignore); empty, for no cache, when there is no home either.
std::string ProgramCacheFolder(const char* xdgCacheHome, const std::string& home);

// "gatewarden-20260314-093015.png", from the local time now; unique per second.
std::string ScreenshotFileName();

} // namespace gw::app
