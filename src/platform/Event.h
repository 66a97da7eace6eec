#pragma once
// A multicast event: a list of callables raised together, in the order they were added.
//
// Listeners are runtime bindings made in code (a handler usually captures the object that bound
// it), so copying an event, as cloning a component does, gives an event with no listeners: a clone
// never calls into its original's handlers. Raising is safe against handlers that add or remove
// listeners: one added during a raise is first called by the next raise, and one removed during a
// raise is not called by it if its turn had not come yet.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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
        const ListenerId id = ++lastId;
        listeners.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    // Unknown or already removed ids are ignored.
    void Remove(ListenerId id)
    {
        std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAll() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    // With no listeners this does nothing.
    void Invoke(Args... args) const
    {
        if (listeners.empty()) return;
        const std::vector<Listener> snapshot = listeners;   // shares the handlers; keeps them alive
        for (const Listener& l : snapshot) {
            const bool stillListening = std::any_of(listeners.begin(), listeners.end(),
                                                    [&](const Listener& live) { return live.id == l.id; });
            if (stillListening) (*l.handler)(args...);
        }
    }

private:
    struct Listener {
        ListenerId id;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Listener> listeners;
    ListenerId lastId = 0;
};

} // namespace gw
