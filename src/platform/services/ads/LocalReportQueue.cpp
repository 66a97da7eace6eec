/*
 * Runs queued callbacks in posting order, either on the main thread when DeliverMain is called or
 * on one worker thread. The main-thread lists are used without a lock, while workerReports, busy,
 * running and stopping are guarded by the mutex. One condition variable carries news both ways:
 * new work or stopping to the worker, a finished report to Cancel and WaitUntilIdle.
 */
#include "platform/services/ads/LocalReportQueue.h"

#include <algorithm>

namespace gw {

LocalReportQueue::~LocalReportQueue()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        workerReports.clear();
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
}

namespace {

// A web page built without threads cannot start the worker: every report comes on the main thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool WorkerThreadAvailable = false;
#else
constexpr bool WorkerThreadAvailable = true;
#endif

} // namespace

void LocalReportQueue::Post(const void* owner, ReportThread thread, std::function<void()> report)
{
    if (thread == ReportThread::Main || !WorkerThreadAvailable) {
        mainReports.push_back({owner, std::move(report)});
        return;
    }
    {
        std::lock_guard lock(mutex);
        workerReports.push_back({owner, std::move(report)});
        // The new thread blocks on the mutex until this scope ends, so it finds the report already
        // queued.
        if (!worker.joinable()) worker = std::thread([this] { WorkerLoop(); });
    }
    changed.notify_all();
}

void LocalReportQueue::DeliverMain()
{
    delivering.swap(mainReports);
    // By index: a report may cancel others of this batch (their owner destroyed), or post more.
    for (std::size_t i = 0; i < delivering.size(); ++i) {
        // Moved out first, so a Cancel made by this report does not destroy the function while it
        // runs.
        std::function<void()> run = std::move(delivering[i].run);
        if (run) run();
    }
    delivering.clear();
}

void LocalReportQueue::Cancel(const void* owner)
{
    auto ofOwner = [owner](const Report& r) { return r.owner == owner; };
    std::erase_if(mainReports, ofOwner);
    // Emptied, not erased: DeliverMain may be walking this list by index further up the stack.
    for (Report& r : delivering) {
        if (r.owner == owner) r.run = nullptr;
    }
    std::unique_lock lock(mutex);
    std::erase_if(workerReports, ofOwner);
    // On the worker itself this wait would never end, as busy clears only after the report
    // returns.
    if (worker.joinable() && std::this_thread::get_id() != worker.get_id()) {
        changed.wait(lock, [&] { return !(busy && running == owner); });
    }
}

void LocalReportQueue::WaitUntilIdle()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return workerReports.empty() && !busy; });
}

void LocalReportQueue::WorkerLoop()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return stopping || !workerReports.empty(); });
        if (stopping) return;
        Report report = std::move(workerReports.front());
        workerReports.pop_front();
        running = report.owner;
        busy = true;
        // Unlocked while it runs, so the main thread can still post and the report may post too.
        lock.unlock();
        report.run();
        lock.lock();
        busy = false;
        running = nullptr;
        changed.notify_all();
    }
}

} // namespace gw
