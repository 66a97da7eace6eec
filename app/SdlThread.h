#pragma once
// Work run on a thread of SDL's own, with its result as a future. A thread that calls SDL keeps
// SDL's per-thread state (the error text, which a failing call sets), and SDL frees that only for
// threads it made itself; a plain std::thread that opened a failing audio driver left it behind.

#include <SDL.h>

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace gw::app {

template <class T>
class SdlThread {
public:
    // Starts `work` at once; when SDL cannot make a thread, runs it here before returning.
    SdlThread(const char* name, std::function<T()> work)
    {
        auto job = std::make_unique<Job>(std::move(work));
        result = job->promise.get_future();
        thread = SDL_CreateThread(&SdlThread::Run, name, job.get());
        if (thread) {
            job.release();   // the thread's now
        } else {
            Run(job.release());
        }
    }
    // Waits for the thread to end.
    ~SdlThread() { Join(); }
    SdlThread(const SdlThread&) = delete;
    SdlThread& operator=(const SdlThread&) = delete;

    // The work's result, once; for a thread that is still running, a future to wait on.
    std::future<T> TakeResult() { return std::move(result); }
    void Join()
    {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }

private:
    struct Job {
        explicit Job(std::function<T()> work) : work(std::move(work)) {}
        std::function<T()> work;
        std::promise<T> promise;
    };

    static int SDLCALL Run(void* data)
    {
        const std::unique_ptr<Job> job(static_cast<Job*>(data));
        try {
            job->promise.set_value(job->work());
        } catch (...) {
            job->promise.set_exception(std::current_exception());
        }
        return 0;
    }

    SDL_Thread* thread = nullptr;
    std::future<T> result;
};

} // namespace gw::app
