#include "risk/parallel_batches.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace korva {

int ProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunParallel(int taskCount, int threads, const std::function<void(int task, int worker)>& work,
                 const std::function<void(int done)>& afterCallerTask) {
    if (taskCount <= 0) {
        return;
    }
    threads = std::clamp(threads, 1, taskCount);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;

    auto loop = [&](int worker) {
        try {
            for (int task = next.fetch_add(1); task < taskCount && !failed.load();
                 task = next.fetch_add(1)) {
                work(task, worker);
                const int finished = done.fetch_add(1) + 1;
                if (worker == 0 && afterCallerTask) {
                    afterCallerTask(finished);
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
            failed.store(true);
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    try {
        for (int worker = 1; worker < threads; ++worker) {
            helpers.emplace_back(loop, worker);
        }
    } catch (...) {
        // No more threads to be had: the ones running and the caller finish the work.
    }
    loop(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace korva
