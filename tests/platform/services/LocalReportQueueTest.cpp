/*
 * Checks that cancelling by owner drops waiting reports on either thread and blocks until a
 * running one ends.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/services/ads/LocalReportQueue.h"

namespace gw {
namespace {

TEST(LocalReportQueue, CancelDropsPendingReportsAndWaitsForTheOneUnderWay)
{
    LocalReportQueue reports;
    const int ownerA = 0, ownerB = 0;
    std::promise<void> started, release;
    bool aFinished = false, bRan = false;

    reports.Post(&ownerA, ReportThread::Worker, [&] {
        started.set_value();
        release.get_future().wait();
        aFinished = true;
    });
    reports.Post(&ownerB, ReportThread::Worker, [&] { bRan = true; });
    // A now holds the worker, so B is certain to be still waiting when it is cancelled.
    started.get_future().wait();

    reports.Cancel(&ownerB);
    // Released from another thread because Cancel blocks on A; releasing after it here would
    // deadlock.
    std::thread releaser([&] { release.set_value(); });
    reports.Cancel(&ownerA);
    EXPECT_TRUE(aFinished) << "Cancel returned while A's report was still running";
    releaser.join();
    reports.WaitUntilIdle();
    EXPECT_FALSE(bRan);

    bool mainRan = false;
    reports.Post(&ownerB, ReportThread::Main, [&] { mainRan = true; });
    reports.Cancel(&ownerB);
    reports.DeliverMain();
    EXPECT_FALSE(mainRan);
}

} // namespace
} // namespace gw
