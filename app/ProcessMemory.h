#pragma once
// What the process holds in memory, for the benchmark's report: the kernel's account of its
// resident pages and the C allocator's of its heap, which together tell the game's own share from
// the libraries' (the graphics driver's code and buffers are most of the rest).

#include <string>

namespace gw::app {

struct ProcessMemory {
    double residentMiB = 0;       // now; 0 where the system does not say
    double peakResidentMiB = 0;   // the most so far
    double heapInUseMiB = 0;      // handed out by malloc and not freed, on every thread
    double heapFreeMiB = 0;       // kept by the allocator for reuse, still counted as resident
};

ProcessMemory MeasureProcessMemory();
// One line: "resident memory 148.2 MiB (peak 151.0 MiB), heap 70.1 MiB in use and 3.2 MiB free".
std::string Describe(const ProcessMemory& memory);

} // namespace gw::app
