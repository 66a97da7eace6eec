#pragma once
// Work handed to the main thread: a network reporting on a thread of its own posts here, and the
// job runs on the main thread at the start of the next frame's update (with the frame systems'
// BeforeUpdate in Engine's order), so no game state changes before then. Add it to the Engine as a frame system.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"

namespace gw {

class MainThreadQueue final : public FrameSystem {
public:
    // Any thread. Jobs run in the order they were posted.
    void Post(std::function<void()> job);

    // Main thread: runs the jobs posted before the call. Jobs they post, or that arrive meanwhile,
    // wait for the next call. Returns how many ran.
    std::size_t RunPending();

    void BeforeUpdate(float /*deltaSeconds*/) override { RunPending(); }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

} // namespace gw
