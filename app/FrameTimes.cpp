#include "FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace gw::app {

namespace {

double Percentile(const std::vector<double>& sorted, double percent)
{
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

FrameTimeSummary Summarise(std::vector<double> milliseconds)
{
    FrameTimeSummary s;
    if (milliseconds.empty()) return s;
    std::sort(milliseconds.begin(), milliseconds.end());
    s.frames = milliseconds.size();
    s.p50 = Percentile(milliseconds, 50);
    s.p90 = Percentile(milliseconds, 90);
    s.p99 = Percentile(milliseconds, 99);
    s.mean = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) / static_cast<double>(s.frames);
    return s;
}

std::string Describe(const FrameTimeSummary& s)
{
    char line[160];
    std::snprintf(line, sizeof line, "frame ms: p50 %.2f  p90 %.2f  p99 %.2f  mean %.2f  (%zu frames)", s.p50, s.p90,
                  s.p99, s.mean, s.frames);
    return line;
}

} // namespace gw::app
