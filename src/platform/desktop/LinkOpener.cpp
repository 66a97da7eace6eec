/*
 * Starts the opener for each address and keeps a record of the child until it has ended. Open and
 * TakeFailures first collect whatever has ended without blocking, while WaitForAll makes the same
 * pass but blocks on each child. Reap is where an address passes from the running list to the
 * failures.
 */
#include "platform/desktop/LinkOpener.h"

#include <cerrno>
#include <utility>

#include <sys/wait.h>

#include "platform/desktop/ProcessSpawn.h"

namespace gw {

LinkOpener::LinkOpener(std::string program_) : program(std::move(program_)) {}

bool LinkOpener::Open(const std::string& url, std::string& error)
{
    Reap(false);
    const pid_t child = SpawnProcess({program, url}, "", error);
    if (child < 0) return false;
    running.push_back({child, url, std::chrono::steady_clock::now()});
    return true;
}

std::vector<std::string> LinkOpener::TakeFailures()
{
    Reap(false);
    return std::exchange(failures, {});
}

void LinkOpener::WaitForAll()
{
    Reap(true);
}

void LinkOpener::Reap(bool wait)
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(running, [&](const Attempt& a) {
        int status = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(a.child, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) return false;                  // still running
        if (done < 0) return true;                    // not ours to wait for any more
        // Death by a signal counts as failure too. An exit code of 1 after 12 seconds is outside
        // the window, so it is reaped unreported.
        const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (failed && now - a.started <= ReportWindow) failures.push_back(a.url);
        return true;
    });
}

} // namespace gw
