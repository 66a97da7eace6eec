/*
 * Reads the machine's steady clock for real time and keeps a hand-driven count for virtual time,
 * both in seconds.
 */
#include "platform/core/Clock.h"

#include <chrono>

#include "platform/core/Assert.h"

namespace gw {

namespace {
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

RealClock::RealClock() : origin(SteadySeconds()) {}

double RealClock::Now() const
{
    return SteadySeconds() - origin;
}

void VirtualClock::Advance(double seconds)
{
    // Zero passes and leaves the time unchanged.
    GW_ASSERT(seconds >= 0, "VirtualClock::Advance with a negative step; the clock is monotonic");
    now += seconds;
}

} // namespace gw
