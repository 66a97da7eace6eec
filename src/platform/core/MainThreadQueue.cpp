/*
 * Takes posted jobs out under the lock but runs them after releasing it, so a job can itself call
 * Post without deadlock.
 */
#include "platform/core/MainThreadQueue.h"

namespace gw {

void MainThreadQueue::Post(std::function<void()> job)
{
    std::lock_guard lock(mutex);
    pending.push_back(std::move(job));
}

std::size_t MainThreadQueue::RunPending()
{
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(mutex);
        jobs.swap(pending);
    }
    for (auto& job : jobs) job();
    return jobs.size();
}

} // namespace gw
