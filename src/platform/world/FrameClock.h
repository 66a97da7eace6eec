#pragma once
// The scene's "now" and the length of each frame, kept in one place so that they cannot disagree.
//
//   Virtual  the headless runner, the tests and the desktop game run by a script: time moves only
//            by frames, and a frame of `seconds` moves the clock by exactly that before it runs
//   Real     a person at the desktop: the machine's monotonic clock, and a frame lasts the real
//            time since the previous one began. The first lasts no time: what came before it was
//            loading, not play.
//
// A held frame (the scene stands still behind a full-screen video) still has its length, for
// what runs over the scene, but the scene's now does not move during it: the scene's timers take
// up where they stood, as if no time had passed.

#include "platform/core/Clock.h"

namespace gw {

enum class ClockKind { Virtual, Real };

class FrameClock final : public Clock {
public:
    explicit FrameClock(ClockKind kind) : kind(kind) {}

    double Now() const override;
    ClockKind Kind() const { return kind; }

    // Starts a frame and returns its length in seconds: `virtualSeconds` on a virtual clock (which
    // moves by as much unless the frame is `held`), the real time since the last frame started on
    // the real one (of which a held frame's does not count towards Now).
    double BeginFrame(double virtualSeconds, bool held = false);
    // Another frame of `seconds` inside the same shown frame (a faster game speed): the clock moves
    // on by that much on either kind, the real one running ahead of the machine's from then on.
    void BeginFollowingFrame(double seconds);

private:
    ClockKind kind;
    RealClock real;
    VirtualClock virtualClock;
    double lastFrameStart = -1;   // real clock only; negative before the first frame
    // Real clock only: the real time of held frames, left out of Now, and while a frame is held
    // the Now it stands still at.
    double heldSeconds = 0;
    bool holding = false;
    double heldNow = 0;
    double aheadSeconds = 0;   // real clock only: the following frames' seconds so far
};

} // namespace gw
