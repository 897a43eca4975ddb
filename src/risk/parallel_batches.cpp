/*
 * Shares numbered tasks between the calling thread and its helpers, which all run the same loop
 * and claim numbers from an atomic counter. The caller, once out of tasks, waits on a condition
 * variable for the helpers' progress, then joins them and rethrows the first stored exception. One
 * mutex guards that exception, another the count of stopped helpers.
 */
#include "risk/parallel_batches.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace korva {

int ProcessorCount() {
    // hardware_concurrency may return 0 when the number is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunParallel(int taskCount, int threads, const std::function<void(int task, int worker)>& work,
                 const std::function<void(int done)>& afterCallerTask) {
    if (taskCount <= 0) {
        return;
    }
    // The early return above guarantees taskCount >= 1, so the clamp's bounds are in order; more
    // threads than tasks would find nothing to claim.
    threads = std::clamp(threads, 1, taskCount);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    // The calling thread, once out of tasks, waits here for the others and reports each task
    // they finish, so a progress display keeps moving whichever thread ran which task.
    std::mutex progressLock;
    std::condition_variable progressed;
    int stopped = 0; // helper threads that have left their loop

    auto loop = [&](int worker) {
        try {
            // A failure is noticed between tasks, so tasks already running on other threads still
            // finish.
            for (int task = next.fetch_add(1); task < taskCount && !failed.load();
                 task = next.fetch_add(1)) {
                work(task, worker);
                const int finished = done.fetch_add(1) + 1;
                if (worker == 0) {
                    if (afterCallerTask) {
                        afterCallerTask(finished);
                    }
                } else {
                    // Taking the lock after raising done keeps the change from falling between the
                    // waiter's check and its sleep, where the wake-up would be lost.
                    const std::lock_guard<std::mutex> hold(progressLock);
                    progressed.notify_one();
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
            failed.store(true);
        }
        if (worker != 0) {
            const std::lock_guard<std::mutex> hold(progressLock);
            // Reached after an exception as well; otherwise the caller would wait forever for this
            // helper.
            ++stopped;
            progressed.notify_one();
        }
    };

    std::vector<std::thread> helpers;
    // Reserved before any thread starts, so a failed allocation here leaves none running.
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int worker = 1; worker < threads; ++worker) {
            helpers.emplace_back(loop, worker);
        }
    } catch (...) {
        // No more threads to be had: the ones running and the caller finish the work.
    }
    loop(0);
    if (afterCallerTask) {
        int reported = done.load();
        std::unique_lock<std::mutex> hold(progressLock);
        while (stopped < static_cast<int>(helpers.size())) {
            progressed.wait(hold, [&] {
                return stopped == static_cast<int>(helpers.size()) || done.load() != reported;
            });
            // Tasks that finish close together share one report: if done moves from 5 to 8 before
            // the caller wakes, it reports 8 once.
            if (done.load() != reported && !failed.load()) {
                reported = done.load();
                // Released during the callback so that helpers can go on signalling and stopping
                // meanwhile.
                hold.unlock();
                try {
                    afterCallerTask(reported);
                } catch (...) {
                    const std::lock_guard<std::mutex> holdFailure(failureLock);
                    if (!failure) {
                        failure = std::current_exception();
                    }
                    failed.store(true);
                }
                hold.lock();
            }
        }
    }
    // The helpers use this function's locals by reference, so they must end before it returns or
    // throws.
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace korva
