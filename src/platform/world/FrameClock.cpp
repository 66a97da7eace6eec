/*
 * Gives each frame its length, taken from the caller on a virtual clock and measured on a real
 * one.
 */
#include "platform/world/FrameClock.h"

namespace gw {

double FrameClock::BeginFrame(double virtualSeconds)
{
    if (kind == ClockKind::Virtual) {
        virtualClock.Advance(virtualSeconds);
        return virtualSeconds;
    }
    const double now = real.Now();
    // Leaves out aheadSeconds: starts at 10.0 and 10.5 give 0.5, whatever following frames added.
    const double seconds = lastFrameStart < 0 ? 0 : now - lastFrameStart;
    lastFrameStart = now;
    return seconds;
}

void FrameClock::BeginFollowingFrame(double seconds)
{
    if (kind == ClockKind::Virtual) {
        virtualClock.Advance(seconds);
    } else {
        aheadSeconds += seconds;
    }
}

} // namespace gw
