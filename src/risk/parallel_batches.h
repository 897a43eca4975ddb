#pragma once
// Runs numbered tasks on a few threads, the calling thread among them. Tasks are claimed in
// increasing order from a shared counter; what a task computes must depend only on its number,
// so the result never depends on how many threads took part.

#include <functional>

namespace korva {

// Processors to use when a caller asks for "all": at least 1.
int ProcessorCount();

// Runs work(task, worker) for task = 0 .. taskCount - 1 on `threads` threads (worker 0 is the
// calling thread). After each task the calling thread finishes, and after each task another
// thread finishes while the calling thread waits for the last ones, afterCallerTask(done) runs on
// the calling thread with the number of tasks finished so far by all threads. The first exception a
// task throws is rethrown here once every thread has stopped.
void RunParallel(int taskCount, int threads, const std::function<void(int task, int worker)>& work,
                 const std::function<void(int done)>& afterCallerTask = {});

} // namespace korva
