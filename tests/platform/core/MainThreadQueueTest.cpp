/*
 * Posts jobs to a queue and checks when, where and in what order they run. A job may be posted
 * from another thread, but it runs on the thread that drives the engine, ahead of Update. The
 * queue joins the frame as an engine system, or is emptied directly through RunPending.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"

namespace gw {
namespace {

// Game state, and a behaviour that looks at it during Update.
struct Wallet {
    int gold = 0;
    std::thread::id changedOn;
};

class GoldWatcher final : public Behaviour {
public:
    Wallet* wallet = nullptr;
    std::vector<int> seenInUpdate;

protected:
    void Update(float) override { seenInUpdate.push_back(wallet->gold); }
};

TEST(MainThreadQueue, AReportFromAnotherThreadWaitsForTheNextFrame)
{
    Scene scene;
    Engine engine(scene);
    MainThreadQueue queue;
    engine.AddSystem(queue);
    Wallet wallet;
    auto& watcher = scene.CreateObject("watcher").AddComponent<GoldWatcher>();
    // Update reads the wallet without a null check, so it is set before the first frame.
    watcher.wallet = &wallet;
    engine.Frame(0.125);

    std::thread network([&] {
        queue.Post([&] {
            wallet.gold += 300;
            wallet.changedOn = std::this_thread::get_id();
        });
    });
    // Joining first makes sure the post has happened, so a balance of 0 means the job is waiting,
    // not late.
    network.join();
    EXPECT_EQ(wallet.gold, 0) << "the report was raised and posted, but nothing may change yet";

    engine.Frame(0.125);
    EXPECT_EQ(wallet.gold, 300);
    EXPECT_EQ(wallet.changedOn, std::this_thread::get_id());
    EXPECT_EQ(watcher.seenInUpdate, (std::vector<int>{0, 300})) << "it runs before that frame's Update";
}

TEST(MainThreadQueue, JobsRunInOrderAndLaterOnesWaitAFrame)
{
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        // A job posted by a running job goes to the next call, so one that keeps posting itself
        // can't hold up a frame.
        queue.Post([&] { order.push_back(3); });
    });
    queue.Post([&] { order.push_back(2); });
    EXPECT_EQ(queue.RunPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.RunPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace gw
