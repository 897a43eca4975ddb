// Plan lines evaluated off the window thread: each line's newest request is the one delivered,
// on the window thread, with exactly the figures the plans of the scenario give.
#include "app/plan_line_evaluations.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"
#include "support/fake_clock.h"
#include "support/fixed_seed_runs.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

// Requests evaluations of scenario 1's plan lines and checks which outcomes come back. Each test
// builds tasks from the simulated run, hands them to the evaluator and lets its callback fill a
// list, which is then compared with the requests. The evaluator is declared last, so it is
// destroyed first, while the list its callback writes to still exists.
class PlanLineEvaluationsTest : public ::testing::Test {
protected:
    void SetUp() override { test::RunOnFixedSeeds(workspace, prompts, {1}, 20000); }

    // Only the share differs from the scenario's own plan, so the share tells which request an
    // outcome came from.
    PlanLineTask Task(PlanKind kind, double share) {
        MarketingPlan plan = *PlanOfScenario(workspace, 1, kind);
        plan.sharePercent = share;
        return *PlanLineTaskOf(workspace, 1, plan, PlanQuestions{});
    }

    struct Delivered {
        PlanKind kind;
        double share;
        double meanProfit;
        bool onWindowThread;
    };

    testing::FakeClock clock;
    Workspace workspace{clock};
    CollectingPrompts prompts;
    std::vector<Delivered> delivered;
    PlanLineEvaluations evaluations{
        [this](const PlanLineTask& task, const std::optional<PlanOutcome>& outcome) {
            // A failure here leaves only the callback: nothing is recorded, and the test goes on
            // to its count of deliveries.
            ASSERT_TRUE(outcome.has_value());
            delivered.push_back({task.plan.kind, outcome->plan.sharePercent, outcome->meanProfit,
                                 QThread::currentThread() == qApp->thread()});
        }};
};

TEST_F(PlanLineEvaluationsTest, TheNewestRequestOfALineIsTheOneDelivered) {
    evaluations.request(Task(PlanKind::Hedge, 100));
    evaluations.request(Task(PlanKind::Put, 70));
    // Same scenario and kind as the first request, so it replaces the 100; the put is another line
    // and stays. Three requests thus give two deliveries, hedge 30 and put 70.
    evaluations.request(Task(PlanKind::Hedge, 30));
    EXPECT_TRUE(evaluations.pending(1, PlanKind::Hedge));
    EXPECT_TRUE(delivered.empty()); // nothing arrives before the window thread looks
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluations.idle(); }, 20000));
    QCoreApplication::processEvents(); // a superseded line's late call, if any
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_FALSE(evaluations.pending(1, PlanKind::Hedge));
    for (const Delivered& line : delivered) {
        EXPECT_TRUE(line.onWindowThread);
        EXPECT_EQ(line.share, line.kind == PlanKind::Hedge ? 30 : 70);
        // Evaluated again directly on this thread; the comparison is exact, with no tolerance.
        EXPECT_EQ(line.meanProfit, Task(line.kind, line.share).evaluate().meanProfit);
    }
    // Different figures show that the two lines were not given one shared outcome.
    EXPECT_NE(delivered[0].meanProfit, delivered[1].meanProfit);
}

TEST_F(PlanLineEvaluationsTest, FinishDeliversEverythingNowAndForgetDropsIt) {
    evaluations.request(Task(PlanKind::Hedge, 100));
    evaluations.request(Task(PlanKind::Put, 70));
    evaluations.finish();
    EXPECT_TRUE(evaluations.idle());
    // No event loop ran since the requests, so finish itself must have made both calls.
    EXPECT_EQ(delivered.size(), 2u);

    delivered.clear();
    evaluations.request(Task(PlanKind::Hedge, 10));
    evaluations.request(Task(PlanKind::Put, 20));
    evaluations.forget();
    EXPECT_FALSE(evaluations.pending(1, PlanKind::Hedge));
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluations.idle(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
}

} // namespace
} // namespace korva
