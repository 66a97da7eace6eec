#pragma once
// How a local advertisement network delivers its reports: on the main thread at the network's
// next frame tick (never from inside the call that caused them), or, when a test scripts it, on a
// worker thread of the network's own, as a real network may. Either way in posting order. A build
// without threads (the web page) delivers worker reports on the main thread too.
//
// Each report belongs to an owner (an ad object, a listener). Cancel(owner) drops the owner's
// pending reports and waits for one under way, so an owner may be destroyed right after it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gw {

enum class ReportThread { Main, Worker };

class LocalReportQueue {
public:
    LocalReportQueue() = default;
    // Lets the report under way finish, drops the others, joins the worker.
    ~LocalReportQueue();
    LocalReportQueue(const LocalReportQueue&) = delete;
    LocalReportQueue& operator=(const LocalReportQueue&) = delete;

    // Main thread.
    void Post(const void* owner, ReportThread thread, std::function<void()> report);
    // Main thread: runs the main-thread reports posted so far; later ones wait for the next call.
    void DeliverMain();
    // Main thread. Never call it from a report on the worker thread.
    void Cancel(const void* owner);
    // Main thread: blocks until the worker has delivered every report posted to it (tests).
    void WaitUntilIdle();

private:
    struct Report {
        const void* owner;
        std::function<void()> run;   // empty once cancelled
    };

    void WorkerLoop();

    // Main thread only.
    std::vector<Report> mainReports;
    std::vector<Report> delivering;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Report> workerReports;
    const void* running = nullptr;   // owner of the worker's report under way, if any
    bool busy = false;
    bool stopping = false;
    std::thread worker;   // started with the first worker report
};

} // namespace gw
