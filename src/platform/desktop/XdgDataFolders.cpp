/*
 * Turns the variables' values into a list of folders in order of precedence, without checking that
 * they exist. The environment version only fetches the values.
 */
#include "platform/desktop/XdgDataFolders.h"

#include <cstdlib>
#include <string_view>

namespace gw {

namespace {

bool IsSetAbsolute(const char* value)
{
    return value && value[0] == '/';
}

} // namespace

std::vector<std::filesystem::path> XdgDataFolders(const char* dataHome, const char* dataDirs,
                                                  const char* home)
{
    std::vector<std::filesystem::path> folders;
    if (IsSetAbsolute(dataHome)) {
        folders.emplace_back(dataHome);
    } else if (IsSetAbsolute(home)) {
        folders.push_back(std::filesystem::path(home) / ".local/share");
    }

    // An empty variable counts as unset. One holding only relative paths does not bring the
    // defaults back.
    std::string_view dirs = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share/:/usr/share/";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view one = dirs.substr(0, colon);
        if (!one.empty() && one.front() == '/') folders.emplace_back(one);
        // Steps past the colon, or to the end after the last folder. "/a::b:/c" yields /a and /c:
        // the empty and relative parts are dropped.
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return folders;
}

std::vector<std::filesystem::path> XdgDataFoldersFromEnvironment()
{
    return XdgDataFolders(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_DATA_DIRS"),
                          std::getenv("HOME"));
}

} // namespace gw
