/*
 * Checks what an event promises when its handlers change during a raise, on the same thread or
 * from another. Promises and futures fix the order of the threads, so nothing relies on sleeps.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Event.h"

namespace gw {
namespace {

TEST(EventThreading, HandlersRemovedDuringARaiseAreNotCalled)
{
    Event<int> event;
    std::vector<std::string> calls;
    ListenerId second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(second);
        event.Add([&](int) { calls.push_back("added during the raise"); });
    });
    second = event.Add([&](int) { calls.push_back("second"); });

    event.Invoke(1);
    // The handler added inside the raise must not run in it either.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    EXPECT_FALSE(event.Remove(second));
}

TEST(EventThreading, RemoveWaitsForARaiseUnderWayOnAnotherThread)
{
    Event<> event;
    std::promise<void> entered, release;
    bool handlerDone = false;
    const auto token = event.Add([&] {
        entered.set_value();
        release.get_future().wait();
        handlerDone = true;
    });
    std::thread network([&] { event.Invoke(); });
    entered.get_future().wait();

    // The handler is released from a third thread, as this one is about to block in Remove until
    // the handler returns.
    std::thread releaser([&] { release.set_value(); });
    EXPECT_TRUE(event.Remove(token));
    EXPECT_TRUE(handlerDone) << "Remove returned while the handler still ran";
    releaser.join();
    network.join();
    EXPECT_FALSE(event.HasListeners());
}

} // namespace
} // namespace gw
