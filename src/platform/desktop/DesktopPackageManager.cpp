/*
 * Finds the desktop entry of a package id and turns it into a command, then runs such commands as
 * child processes. A look-up ends in one of three ways: Found with an intent, Failed with an
 * error, or a default result when the app counts as not installed. StartActivity records each
 * child's process id in `started`, and the entry stays there until ReapExited or
 * WaitForStartedApps collects the child.
 */
#include "platform/desktop/DesktopPackageManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop/DesktopEntry.h"
#include "platform/desktop/ProcessSpawn.h"
#include "platform/desktop/XdgDataFolders.h"

namespace gw {

namespace {

LaunchIntentResult Failure(std::string error)
{
    LaunchIntentResult result;
    result.status = LaunchLookup::Failed;
    result.error = std::move(error);
    return result;
}

bool IsExecutableFile(const std::filesystem::path& file)
{
    std::error_code ec;
    // Folders usually carry the execute bit as well, so access alone would accept them. With `ec`
    // passed, a missing file gives false instead of an exception.
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

// TryExec: an absolute path, or a name looked up in PATH.
bool ProgramExists(const std::string& program)
{
    // A name with a slash is taken as a path and never looked up in PATH.
    if (program.find('/') != std::string::npos) return IsExecutableFile(program);
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // Empty PATH elements are skipped, not read as the current folder.
        if (!dir.empty() && IsExecutableFile(std::filesystem::path(dir) / program)) return true;
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return false;
}

bool ReadSmallFile(const std::filesystem::path& file, std::string& text, std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (size > MaxDesktopEntryBytes) {
        error = file.string() + ": larger than " + std::to_string(MaxDesktopEntryBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    // The test is on `in`, not `contents`: inserting an empty file sets the fail bit of `contents`
    // only. An empty file therefore passes, and ParseDesktopEntry refuses it for having no main
    // group.
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    text = contents.str();
    return true;
}

} // namespace

DesktopPackageManager::DesktopPackageManager(std::vector<std::filesystem::path> dataFolders)
    : fixedFolders(std::move(dataFolders))
{
}

DesktopPackageManager::~DesktopPackageManager()
{
    ReapExited();
}

LaunchIntentResult DesktopPackageManager::GetLaunchIntentForPackage(const std::string& packageId)
{
    // The id becomes part of a file name below, so its form is checked before any path is built.
    if (!IsReverseDomainId(packageId)) return Failure("not a reverse-domain package id");
    const auto folders = fixedFolders ? *fixedFolders : XdgDataFoldersFromEnvironment();
    for (const auto& folder : folders) {
        const std::filesystem::path file = folder / "applications" / (packageId + ".desktop");
        std::error_code ec;
        const auto status = std::filesystem::status(file, ec);
        if (!std::filesystem::exists(status)) continue;
        if (!std::filesystem::is_regular_file(status)) return Failure(file.string() + ": not a file");

        std::string text;
        std::string error;
        if (!ReadSmallFile(file, text, error)) return Failure(error);
        const auto entry = ParseDesktopEntry(text, error);
        if (!entry) return Failure(file.string() + ": " + error);
        // Returns instead of trying the next folder, so a Hidden entry in an earlier folder masks
        // an ordinary one in a later folder.
        if (entry->hidden || entry->type != "Application") return {};
        if (!entry->tryExec.empty() && !ProgramExists(entry->tryExec)) return {};
        auto command = ExecCommand(*entry, file.string(), error);
        if (!command) return Failure(file.string() + ": " + error);

        LaunchIntentResult found;
        found.status = LaunchLookup::Found;
        found.intent = {packageId, std::move(*command), entry->path};
        return found;
    }
    return {};
}

bool DesktopPackageManager::StartActivity(const LaunchIntent& intent, std::string& error)
{
    // Collecting finished children at each start keeps them from piling up as zombies while the
    // game runs.
    ReapExited();
    if (!IsReverseDomainId(intent.packageId)) {
        error = "not a reverse-domain package id";
        return false;
    }
    const pid_t child = SpawnProcess(intent.command, intent.workingFolder, error);
    if (child < 0) return false;
    started.push_back(child);
    return true;
}

void DesktopPackageManager::ReapExited()
{
    std::erase_if(started, [](pid_t child) {
        // waitpid gives 0 for a child still running, which stays listed. ECHILD means there is no
        // such child left to wait for, so its entry goes too. Asking by process id leaves the exit
        // status of other children to whoever started them.
        const pid_t done = ::waitpid(child, nullptr, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

void DesktopPackageManager::WaitForStartedApps()
{
    for (const pid_t child : started) {
        // A signal can interrupt the wait, which is then repeated; any other error moves on to the
        // next child.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    started.clear();
}

} // namespace gw
