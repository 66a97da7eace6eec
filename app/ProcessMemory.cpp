#include "ProcessMemory.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace gw::app {

namespace {

constexpr double KiBPerMiB = 1024;
constexpr double BytesPerMiB = 1024.0 * 1024.0;

// A "Name:   1234 kB" line of /proc/self/status, in MiB; 0 when it is missing.
double StatusMiB(const std::string& status, const char* name)
{
    std::istringstream lines(status);
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        double kib = 0;
        std::istringstream(line.substr(key.size())) >> kib;
        return kib / KiBPerMiB;
    }
    return 0;
}

} // namespace

ProcessMemory MeasureProcessMemory()
{
    ProcessMemory memory;
    std::ifstream file("/proc/self/status");
    const std::string status{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    memory.residentMiB = StatusMiB(status, "VmRSS");
    memory.peakResidentMiB = StatusMiB(status, "VmHWM");
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // Small blocks and the large ones malloc maps on their own.
    memory.heapInUseMiB = static_cast<double>(heap.uordblks + heap.hblkhd) / BytesPerMiB;
    memory.heapFreeMiB = static_cast<double>(heap.fordblks) / BytesPerMiB;
#endif
    return memory;
}

std::string Describe(const ProcessMemory& memory)
{
    char line[160];
    std::snprintf(line, sizeof line, "resident memory %.1f MiB (peak %.1f MiB), heap %.1f MiB in use and %.1f MiB free",
                  memory.residentMiB, memory.peakResidentMiB, memory.heapInUseMiB, memory.heapFreeMiB);
    return line;
}

} // namespace gw::app
