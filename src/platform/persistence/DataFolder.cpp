/*
 * Turns a folder name into a usable directory or a one-line reason why not, looking at what is
 * there before creating anything.
 */
#include "platform/persistence/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace gw {

bool MakeDataFolder(const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    const auto refuse = [&](const std::string& why) {
        error = "the data folder \"" + folder + "\" cannot be used: " + why;
        return false;
    };
    if (folder.empty()) return refuse("no folder named");
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // The status of the link itself is asked, so a link that leads nowhere counts as existing and
    // is refused before anything is created.
    if (fs::exists(fs::symlink_status(folder, ec))) return refuse("it is a file, not a folder");
    fs::create_directories(folder, ec);
    if (ec) return refuse(ec.message());
    if (!fs::is_directory(folder, ec)) return refuse("it is not a folder");
    return true;
}

} // namespace gw
