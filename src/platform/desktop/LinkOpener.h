#pragma once
// Web addresses handed to the desktop's opener (xdg-open), started directly, never through a shell:
// the address reaches it as one argument, whatever characters it holds. SDL's own way cannot be
// used: it answers success whether or not anything opened. Each attempt is watched without waiting
// for it; one whose opener fails to start, or ends with an error soon after, is a failure the
// player must be told of. An opener still running after that (some run the browser itself until
// it closes) counts as a success, and is reaped whenever it ends. POSIX only, main thread only.

#include "platform/desktop/DesktopOnly.h"

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace gw {

class LinkOpener {
public:
    // How long an attempt's end is still news: an opener that fails does so at once.
    static constexpr std::chrono::seconds ReportWindow{10};

    // `program`: the opener, searched in PATH; its one argument is the address.
    explicit LinkOpener(std::string program = "xdg-open");

    // False with `error` set when the opener cannot be started at all.
    bool Open(const std::string& url, std::string& error);
    // The addresses whose opener has ended in failure since the last call, in the order they
    // ended; never blocks.
    std::vector<std::string> TakeFailures();
    // Waits for every opener still running (tests; the game never waits for a browser).
    void WaitForAll();

private:
    struct Attempt {
        pid_t child;
        std::string url;
        std::chrono::steady_clock::time_point started;
    };
    void Reap(bool wait);

    std::string program;
    std::vector<Attempt> running;
    std::vector<std::string> failures;
};

} // namespace gw
