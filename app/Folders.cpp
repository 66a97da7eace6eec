#include "Folders.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace gw::app {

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

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ignored;
    return fs::equivalent(a, b, ignored);
}

} // namespace

std::string PicturesFolder(const std::string& xdgAnswer, const std::string& home, const std::string& dataFolder)
{
    if (IsFolder(xdgAnswer) && !(IsFolder(home) && SameFolder(xdgAnswer, home))) return xdgAnswer;
    const std::string pictures = home.empty() ? std::string() : Normal(fs::path(home) / "Pictures");
    if (IsFolder(pictures)) return pictures;
    return dataFolder;
}

std::string ProgramCacheFolder(const char* xdgCacheHome, const std::string& home)
{
    const fs::path programs = fs::path("gatewarden") / "programs";
    if (xdgCacheHome && fs::path(xdgCacheHome).is_absolute()) return Normal(fs::path(xdgCacheHome) / programs);
    if (home.empty()) return {};
    return Normal(fs::path(home) / ".cache" / programs);
}

std::string AskXdgPicturesFolder()
{
    // A fixed command line: nothing from outside goes through the shell.
    FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!pipe) return {};
    std::string answer;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) answer += buffer.data();
    pclose(pipe);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    return answer;
}

std::string ScreenshotFileName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 64> name{};
    std::strftime(name.data(), name.size(), "gatewarden-%Y%m%d-%H%M%S.png", &local);
    return name.data();
}

} // namespace gw::app
