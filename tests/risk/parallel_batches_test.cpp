#include "risk/parallel_batches.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace korva {
namespace {

// A progress display is driven from the calling thread only. When another thread finishes the
// last task while the calling thread has none left, the display must still reach the end: the
// calling thread reports the other thread's task as well.
TEST(RunParallel, TheCallingThreadReportsTasksOtherThreadsFinishLast) {
    constexpr int Tasks = 12;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> lastReport{0};
    std::atomic<bool> heldOne{false};
    std::vector<int> reports;
    bool reportedElsewhere = false;

    RunParallel(
        Tasks, 2,
        [&](int, int worker) {
            // The other thread holds its first task until the caller has done all the rest.
            if (worker == 1 && !heldOne.exchange(true)) {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (lastReport.load() < Tasks - 1 && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        },
        [&](int done) {
            reportedElsewhere = reportedElsewhere || std::this_thread::get_id() != caller;
            reports.push_back(done);
            lastReport.store(done);
        });

    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(reportedElsewhere);
    EXPECT_EQ(reports.back(), Tasks);
    for (std::size_t k = 1; k < reports.size(); ++k) {
        EXPECT_LT(reports[k - 1], reports[k]);
    }
}

TEST(RunParallel, AFailingTaskIsRethrownAfterEveryThreadStopped) {
    std::atomic<int> ran{0};
    EXPECT_THROW(RunParallel(
                     50, 2,
                     [&](int task, int) {
                         ++ran;
                         if (task == 3) {
                             throw std::runtime_error("task 3");
                         }
                     },
                     [](int) {}),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 4);
}

} // namespace
} // namespace korva
