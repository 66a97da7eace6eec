#pragma once
// Where the desktop game finds its content and puts the player's screenshots.

#include <string>

namespace gw::app {

// The content folder: `requested` (--content) when given, else the first that exists of
// `<exeFolder>/../content` (the build tree) and `<exeFolder>/../share/gatewarden` (installed).
// Empty with `error` set when none is a folder.
std::string FindContentFolder(const std::string& exeFolder, const std::string& requested, std::string& error);

// Screenshots go to the pictures folder: what `xdg-user-dir PICTURES` answered when that is a
// folder other than the home folder itself (its answer when nothing is configured), else
// `<home>/Pictures` when it exists, else the data folder.
std::string PicturesFolder(const std::string& xdgAnswer, const std::string& home, const std::string& dataFolder);
// The answer of `xdg-user-dir PICTURES`; empty when the tool is missing or says nothing.
std::string AskXdgPicturesFolder();

// "gatewarden-20260314-093015.png", from the local time now; unique per second.
std::string ScreenshotFileName();

} // namespace gw::app
