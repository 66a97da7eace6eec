#pragma once
// The scene's "now" and the length of each frame, kept in one place so that they cannot disagree.
//
//   Virtual  the headless runner, the tests and the desktop game run by a script: time moves only
//            by frames, and a frame of `seconds` moves the clock by exactly that before it runs
//   Real     a person at the desktop: the machine's monotonic clock, and a frame lasts the real
//            time since the previous one began. The first lasts no time: what came before it was
//            loading, not play.

#include "platform/core/Clock.h"

namespace gw {

enum class ClockKind { Virtual, Real };

class FrameClock final : public Clock {
public:
    explicit FrameClock(ClockKind kind) : kind(kind) {}

    double Now() const override { return kind == ClockKind::Real ? real.Now() + aheadSeconds : virtualClock.Now(); }
    ClockKind Kind() const { return kind; }

    // Starts a frame and returns its length in seconds: `virtualSeconds` on a virtual clock (which
    // moves by as much), the real time since the last frame started on the real one.
    double BeginFrame(double virtualSeconds);
    // Another frame of `seconds` inside the same shown frame (a faster game speed): the clock moves
    // on by that much on either kind, the real one running ahead of the machine's from then on.
    void BeginFollowingFrame(double seconds);

private:
    ClockKind kind;
    RealClock real;
    VirtualClock virtualClock;
    double lastFrameStart = -1;   // real clock only; negative before the first frame
    double aheadSeconds = 0;      // real clock only: the following frames' seconds so far
};

} // namespace gw
