#pragma once
// How many frames of game time pass in each frame the player sees: x1, x2 or x3. A service of the
// scene; World::Frame reads it once per shown frame and runs that many frames of the same length,
// so a faster game has more fixed steps and per-frame ticks, never longer ones, and the scene's
// clock, game time, clips and sound pacing all move with it. A pause stays a pause: it stops what
// the battle stops, whatever the speed.

#include <algorithm>

namespace gw {

class GameSpeed {
public:
    static constexpr int Slowest = 1;
    static constexpr int Fastest = 3;

    int Current() const { return current; }
    void Set(int speed) { current = std::clamp(speed, Slowest, Fastest); }
    void Faster() { Set(current + 1); }
    void Slower() { Set(current - 1); }
    // x1, x2, x3, then x1 again: what one button does.
    void Cycle() { current = current == Fastest ? Slowest : current + 1; }

    // Battle set-up starts every battle at this speed. The one place a setting changes it.
    int atBattleStart = Slowest;
    void StartBattle() { Set(atBattleStart); }

private:
    int current = Slowest;
};

} // namespace gw
