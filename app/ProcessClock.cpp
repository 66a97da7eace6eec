#include "ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace gw::app {

namespace {

std::chrono::steady_clock::time_point FallbackZero()
{
    static const std::chrono::steady_clock::time_point zero = std::chrono::steady_clock::now();
    return zero;
}

// The process's start in seconds after boot, from field 22 of /proc/self/stat (counted after
// the command name, which may itself hold spaces and parentheses); negative when unknown.
double StartSecondsAfterBoot()
{
    std::ifstream file("/proc/self/stat");
    std::string line;
    if (!std::getline(file, line)) return -1;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // After the name: state is field 3, starttime field 22.
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field)) return -1;
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0) return -1;
    try {
        return static_cast<double>(std::stoull(field)) / static_cast<double>(ticks);
    } catch (...) {
        return -1;
    }
}

} // namespace

void NoteProcessStart()
{
    FallbackZero();
}

double MillisecondsSinceProcessStart()
{
    static const double startAfterBoot = StartSecondsAfterBoot();
    timespec now{};
    if (startAfterBoot >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double nowAfterBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        if (nowAfterBoot >= startAfterBoot) return (nowAfterBoot - startAfterBoot) * 1e3;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FallbackZero()).count();
}

} // namespace gw::app
