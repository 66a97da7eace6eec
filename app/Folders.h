#pragma once
// Where the desktop game puts the player's screenshots (its content: content/ContentFolder.h).

#include <string>

namespace gw::app {

// Screenshots go to the pictures folder: what `xdg-user-dir PICTURES` answered when that is a
// folder other than the home folder itself (its answer when nothing is configured), else
// `<home>/Pictures` when it exists, else the data folder.
std::string PicturesFolder(const std::string& xdgAnswer, const std::string& home, const std::string& dataFolder);
// The answer of `xdg-user-dir PICTURES`; empty when the tool is missing or says nothing.
std::string AskXdgPicturesFolder();

// "gatewarden-20260314-093015.png", from the local time now; unique per second.
std::string ScreenshotFileName();

} // namespace gw::app
