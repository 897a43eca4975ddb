/*
 * Runs one evaluation at a time on a worker thread and hands the results over on the window
 * thread. request() queues a task under a new generation number, startNext() moves the oldest one
 * into running_ and starts the worker, and the worker's last act is to queue a call of collect(),
 * which joins it, delivers and starts the next. newest_ holds the generation that counts for each
 * line, so a result whose generation is no longer there is dropped.
 */
#include "app/plan_line_evaluations.h"

#include <QMetaObject>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>

namespace korva {

namespace {

bool SameLine(const PlanLineTask& a, const PlanLineTask& b) {
    return a.scenario == b.scenario && a.plan.kind == b.plan.kind;
}

std::optional<PlanOutcome> Evaluate(const PlanLineTask& task) {
    try {
        return task.evaluate();
    } catch (const std::bad_alloc&) {
    } catch (const std::invalid_argument&) {
        // A run's own request always fits the engine; said as a failure all the same.
    }
    return std::nullopt;
}

} // namespace

PlanLineEvaluations::PlanLineEvaluations(Delivery deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {}

PlanLineEvaluations::~PlanLineEvaluations() {
    // The worker uses this object, and a std::thread destroyed while joinable ends the program.
    if (worker_.joinable())
        worker_.join();
}

void PlanLineEvaluations::request(PlanLineTask task) {
    const int scenario = task.scenario;
    const PlanKind kind = task.plan.kind;
    // A line asked for again loses its old place and waits at the back. If its generation 1 is
    // already running, newest_ now names 2, so collect(1) delivers nothing and 2 runs in its turn.
    std::erase_if(waiting_, [&task](const Job& job) { return SameLine(job.task, task); });
    std::erase_if(newest_, [&](const Newest& line) {
        return line.scenario == scenario && line.kind == kind;
    });
    waiting_.push_back({std::move(task), ++generations_});
    newest_.push_back({scenario, kind, generations_});
    startNext();
}

bool PlanLineEvaluations::pending(int scenario, PlanKind kind) const {
    return std::any_of(newest_.begin(), newest_.end(), [&](const Newest& line) {
        return line.scenario == scenario && line.kind == kind;
    });
}

void PlanLineEvaluations::forget() {
    waiting_.clear();
    // The running job goes on, but its generation is now unknown to collect(), which drops the
    // result.
    newest_.clear();
}

void PlanLineEvaluations::finish() {
    while (!idle()) {
        if (running_) {
            collect(running_->generation); // its queued call then finds it collected
        } else {
            startNext();
        }
    }
}

void PlanLineEvaluations::startNext() {
    if (running_ || waiting_.empty())
        return;
    running_ = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    result_.reset();
    // The worker reads the task inside running_, which therefore stays untouched until collect()
    // has joined the thread.
    const PlanLineTask* task = &running_->task;
    const std::uint64_t generation = running_->generation;
    const auto work = [this, task, generation] {
        result_ = Evaluate(*task);
        QMetaObject::invokeMethod(
            this, [this, generation] { collect(generation); }, Qt::QueuedConnection);
    };
    try {
        worker_ = std::thread(work);
    } catch (const std::system_error&) {
        // collect() still comes through the queue here, with no thread to join.
        work(); // no thread to be had: the line is evaluated here instead
    }
}

void PlanLineEvaluations::collect(std::uint64_t generation) {
    if (!running_ || running_->generation != generation)
        return;
    if (worker_.joinable())
        worker_.join();
    // The job is taken out and its entry in newest_ erased before the delivery, so that the
    // callback may call request() or pending(). A request made there starts at once, and the
    // startNext() below then finds it running and returns.
    const Job job = std::move(*running_);
    running_.reset();
    const std::optional<PlanOutcome> result = result_;
    result_.reset();
    const auto newest = [generation](const Newest& line) { return line.generation == generation; };
    if (std::any_of(newest_.begin(), newest_.end(), newest)) {
        std::erase_if(newest_, newest);
        deliver_(job.task, result);
    }
    startNext();
}

} // namespace korva
