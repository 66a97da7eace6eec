#pragma once
// A multicast event: a list of callables raised together, in the order they were added.
//
// Listeners are runtime bindings made in code (a handler usually captures the object that bound
// it), so copying an event, as cloning a component does, gives an event with no listeners: a clone
// never calls into its original's handlers.
//
// Safe across threads, because advertisement networks may raise their events on a thread of their
// own. Once Remove() has returned, the handler is never called again, not even by an Invoke()
// already under way on another thread (Remove waits for it). Handlers may add or remove listeners
// of the same event while it is raised: one added is first called by the next raise, one removed
// is not called if its turn had not come yet. Handlers must not wait for a thread that calls
// Remove() on the same event, or both wait forever.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace gw {

// Names one listener of one event, for removing it. 0 names none.
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;

    // An empty handler is not added; the result is then 0.
    ListenerId Add(Handler handler)
    {
        if (!handler) return 0;
        std::lock_guard lock(mutex);
        listeners.push_back({++lastId, std::move(handler)});
        return lastId;
    }
    // False when the id was not listening (already removed, or 0).
    bool Remove(ListenerId id)
    {
        std::lock_guard lock(mutex);
        const auto before = listeners.size();
        std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
        return listeners.size() != before;
    }
    void RemoveAll()
    {
        std::lock_guard lock(mutex);
        listeners.clear();
    }
    std::size_t ListenerCount() const
    {
        std::lock_guard lock(mutex);
        return listeners.size();
    }
    bool HasListeners() const { return ListenerCount() > 0; }

    // With no listeners this does nothing.
    void Invoke(Args... args) const
    {
        std::lock_guard lock(mutex);
        if (listeners.empty()) return;
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& l : snapshot) {
            const bool stillListening = std::any_of(listeners.begin(), listeners.end(),
                                                    [&](const Listener& live) { return live.id == l.id; });
            if (stillListening) l.handler(args...);
        }
    }

private:
    struct Listener {
        ListenerId id;
        Handler handler;
    };
    // Recursive: a handler may add or remove listeners on the thread that raises.
    mutable std::recursive_mutex mutex;
    std::vector<Listener> listeners;
    ListenerId lastId = 0;
};

} // namespace gw
