#pragma once
// Plan lines evaluated off the window thread, one after the other, so that a plan typed in the
// Marketing Plans window never freezes it (a line at 10^6 iterations takes some tenths of a
// second). The newest request of a line supersedes one waiting or running: a superseded line's
// figures are dropped, never shown.

#include "evaluation/marketing_plans.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace korva {

class PlanLineEvaluations : public QObject {
    Q_OBJECT
public:
    // Called on the window thread with a line's newest figures; nothing when the evaluation
    // failed (memory ran out).
    using Delivery = std::function<void(const PlanLineTask&, const std::optional<PlanOutcome>&)>;

    explicit PlanLineEvaluations(Delivery deliver, QObject* parent = nullptr);
    // Waits for the line running now; its figures are not delivered.
    ~PlanLineEvaluations() override;
    PlanLineEvaluations(const PlanLineEvaluations&) = delete;
    PlanLineEvaluations& operator=(const PlanLineEvaluations&) = delete;

    void request(PlanLineTask task);
    // Whether the line's newest figures are still to come.
    bool pending(int scenario, PlanKind kind) const;
    bool idle() const { return !running_ && waiting_.empty(); }
    // Drops every line waiting, and the figures of the one running (the caller evaluates anew).
    void forget();
    // Evaluates every line still to come now and delivers it (before a print or an export).
    void finish();

private:
    struct Job {
        PlanLineTask task;
        std::uint64_t generation = 0;
    };
    // A line still to come: its newest request.
    struct Newest {
        int scenario = 0;
        PlanKind kind = PlanKind::None;
        std::uint64_t generation = 0;
    };
    void startNext();
    // On the window thread once the worker of `generation` has ended: delivers its line unless
    // superseded. A call for a line collected already does nothing.
    void collect(std::uint64_t generation);

    Delivery deliver_;
    std::vector<Job> waiting_; // at most one per line
    std::optional<Job> running_;
    std::vector<Newest> newest_;
    std::uint64_t generations_ = 0;
    std::thread worker_;
    std::optional<PlanOutcome> result_; // written by the worker, read after it is joined
};

} // namespace korva
