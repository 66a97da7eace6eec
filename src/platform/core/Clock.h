#pragma once
// The "now" that game timers stamp and compare. Monotonic by contract, so a change of the device's
// clock or a daylight-saving shift never floods or freezes a timer.

namespace gw {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double Now() const = 0;
};

// The machine's monotonic clock; the origin is the moment of construction.
class RealClock final : public Clock {
public:
    RealClock();
    double Now() const override;

private:
    double origin;
};

// Moves only when told to: the headless runner and tests drive it, so battles run faster than
// real time and no test sleeps.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0) : now(start) {}
    double Now() const override { return now; }
    void Advance(double seconds);

private:
    double now;
};

} // namespace gw
