#pragma once
// Frame timing as the hooks see it. Filled by the Engine before each phase of a frame.

namespace gw {

struct Time {
    float deltaTime = 0;             // seconds of the current frame, after clamping
    float fixedDeltaTime = 0.02f;    // seconds of one fixed step
    double time = 0;                 // game seconds since the scene started: the sum of frame deltas
    // Seconds on the scene's clock since the scene started; real seconds in the game, virtual in the
    // headless runner and tests. Used for sound pacing only.
    float realtimeSinceStartup = 0;
    long frameCount = 0;
};

} // namespace gw
