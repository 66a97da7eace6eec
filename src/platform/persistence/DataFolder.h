#pragma once
// The folder the progress file lives in, as a program is told to use it.

#include <string>

namespace gw {

// Makes `folder` and its parents when missing. False with `error` set ("the data folder "<folder>"
// cannot be used: <why>") when it is not a folder and cannot become one.
bool MakeDataFolder(const std::string& folder, std::string& error);

} // namespace gw
