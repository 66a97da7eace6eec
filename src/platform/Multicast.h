#pragma once
// A multicast event: a list of callables raised together, in the order they were added.
//
// Safe across threads, because advertisement networks may raise their events on a thread of their
// own. The promise callers build on: once Remove() has returned, the handler is never called again,
// not even by a Raise() already under way on another thread (Remove waits for it). Handlers may add
// or remove handlers of the same event while it is raised; a handler removed during a raise is not
// called. Handlers must not wait for the thread that calls Remove(), or both wait forever.

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace gw {

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;   // 0 is never a live subscription

    Multicast() = default;
    Multicast(const Multicast&) = delete;
    Multicast& operator=(const Multicast&) = delete;

    Token Add(Handler handler)
    {
        std::lock_guard lock(mutex);
        entries.push_back({++lastToken, std::move(handler)});
        return lastToken;
    }

    // False when the token was not subscribed (already removed, or 0).
    bool Remove(Token token)
    {
        std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->token == token) {
                entries.erase(it);
                return true;
            }
        }
        return false;
    }

    bool HasSubscribers() const
    {
        std::lock_guard lock(mutex);
        return !entries.empty();
    }

    void Raise(Args... args) const
    {
        std::lock_guard lock(mutex);
        const std::vector<Entry> snapshot = entries;
        for (const Entry& entry : snapshot) {
            if (IsSubscribed(entry.token)) entry.handler(args...);
        }
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };

    bool IsSubscribed(Token token) const
    {
        for (const Entry& e : entries) {
            if (e.token == token) return true;
        }
        return false;
    }

    // Recursive: a handler may add or remove handlers on the thread that raises.
    mutable std::recursive_mutex mutex;
    std::vector<Entry> entries;
    Token lastToken = 0;
};

} // namespace gw
