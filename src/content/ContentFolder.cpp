#include "content/ContentFolder.h"

#include <array>
#include <filesystem>

namespace gw {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path)
{
    std::error_code ignored;
    return !path.empty() && fs::is_directory(path, ignored);
}

std::string Normal(const fs::path& path)
{
    return path.lexically_normal().string();
}

} // namespace

std::string FindContentFolder(const std::string& exeFolder, const std::string& requested, std::string& error)
{
    if (!requested.empty()) {
        if (IsFolder(requested)) return Normal(requested);
        error = "the content folder '" + requested + "' does not exist";
        return {};
    }
    const fs::path base(exeFolder);
    const std::array<fs::path, 2> candidates{base / ".." / "content", base / ".." / "share" / "gatewarden"};
    for (const fs::path& candidate : candidates) {
        if (IsFolder(candidate.string())) return Normal(candidate);
    }
    error = "no content folder beside the program: looked for " + Normal(candidates[0]) + " and " +
            Normal(candidates[1]) + " (or pass --content DIR)";
    return {};
}

std::string ProgramFolder()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path().string();
    return fs::current_path(error).string();
}

std::string FindProgramContentFolder(const std::string& requested, std::string& error)
{
    return FindContentFolder(ProgramFolder(), requested, error);
}

} // namespace gw
