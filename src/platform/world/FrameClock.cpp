#include "platform/world/FrameClock.h"

namespace gw {

double FrameClock::Now() const
{
    if (kind == ClockKind::Virtual) return virtualClock.Now();
    return holding ? heldNow : real.Now() - heldSeconds + aheadSeconds;
}

double FrameClock::BeginFrame(double virtualSeconds, bool held)
{
    if (kind == ClockKind::Virtual) {
        if (!held) virtualClock.Advance(virtualSeconds);
        return virtualSeconds;
    }
    const double now = real.Now();
    const double seconds = lastFrameStart < 0 ? 0 : now - lastFrameStart;
    lastFrameStart = now;
    // The time since the last frame began was that frame's: held or not as it was.
    if (holding) heldSeconds += seconds;
    holding = held;
    heldNow = now - heldSeconds + aheadSeconds;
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
