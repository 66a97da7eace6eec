#pragma once
// Frame times of the benchmark mode and their summary.

#include <string>
#include <vector>

namespace gw::app {

struct FrameTimeSummary {
    double p50 = 0, p90 = 0, p99 = 0, mean = 0;   // milliseconds
    std::size_t frames = 0;
};

// Percentiles by nearest rank: p50 of 1..100 is 50, p99 is 99. All zero for no frames.
FrameTimeSummary Summarise(std::vector<double> milliseconds);
// "frame ms: p50 12.31  p90 13.02  p99 15.40  mean 12.48  (300 frames)"
std::string Describe(const FrameTimeSummary& summary);

} // namespace gw::app
