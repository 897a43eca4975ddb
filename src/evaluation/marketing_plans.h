#pragma once
// Marketing plans compared on the same random numbers. Every plan of a scenario is evaluated on
// exactly the draws of the scenario's last run: the run's own model and request, with its seed
// and iteration count, so the differences between the lines are the plans' alone. The first line
// is the run without a plan. A scenario whose inputs changed since its run is still evaluated on
// the run's inputs (never on the newer ones) and is marked as such.

#include "data/marketing_plan.h"
#include "evaluation/feedlot_model.h"
#include "evaluation/workspace.h"
#include "risk/simulation_result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// The two questions of the analysis window the plans answer too: the ROE at a probability (row
// 13) and the chance of ROE below a level (row 15).
struct PlanQuestions {
    double probability = 10.0; // percent, 0 .. 100
    double below = 20.0;       // ROE percent
};

// The questions as the analysis table asks them now; a row without a number keeps the default.
PlanQuestions QuestionsOfAnalysis(const Workspace& workspace);

struct PlanOutcome {
    MarketingPlan plan;
    double meanProfit = 0.0; // $ per head
    double sdProfit = 0.0;
    double meanRoe = 0.0; // percent
    double sdRoe = 0.0;
    // The analysis window's questions on the line's ROE profile (ChanceBelow, LevelAt), in
    // percent: the chance of failing to break even (ROE below 0), the chance of ROE below the
    // level asked, and the ROE at the probability asked.
    double breakEvenFailurePercent = 0.0;
    double belowPercent = 0.0;
    double roeAtProbability = 0.0;
    // Counted, not read off the profile: the share of iterations with a profit below $0/head.
    double lossPercent = 0.0;
    bool finite = true; // false when an iteration gave no number: the figures mean nothing
    Profile roeProfile{};
};

// The plans a scenario of this price mode can have: a futures hedge and a put option floor in
// futures mode, a forward contract and a price insurance floor in Canadian mode.
std::vector<PlanKind> PlanKindsOf(bool canadianMode);
bool PlanFitsMode(PlanKind kind, bool canadianMode);

// A plan with its defaults: half the sale covered at the most likely price of the run's selling
// price triangle, no commission, a premium of 0.02 $/lb.
MarketingPlan DefaultPlan(PlanKind kind, double mostLikelyPrice);

// One line: the run's model and request with the plan on top. `threads` 0 uses every processor;
// the result never depends on it. Throws std::bad_alloc when memory runs out, as the engine does.
PlanOutcome EvaluatePlan(const FeedlotModel& model, const SimulationRequest& request,
                         const MarketingPlan& plan, const PlanQuestions& questions,
                         int threads = 0);

struct ScenarioPlans {
    int scenario = 0;
    std::string description; // the run's
    bool canadianMode = false;
    bool inputsChanged = false;
    std::uint32_t seed = 0;
    int iterations = 0;
    PlanQuestions questions;
    std::vector<PlanOutcome> lines; // the unhedged run first
};

// The plan of a scenario's run: the one the user set, else the default.
std::optional<MarketingPlan> PlanOfScenario(const Workspace& workspace, int scenario,
                                            PlanKind kind);

// The scenario's run (nothing for an empty slot) with the plans of its mode as the user set them
// or with their defaults, each evaluated.
std::optional<ScenarioPlans> PlansOfScenario(const Workspace& workspace, int scenario,
                                             const PlanQuestions& questions, int threads = 0);
// The same with the given plans instead of the scenario's own; a plan that does not fit the
// scenario's price mode gives nothing and `problem` names it.
struct PlansAnswer {
    std::optional<ScenarioPlans> plans;
    std::string problem;
};
PlansAnswer PlansOfScenario(const Workspace& workspace, int scenario,
                            const std::vector<MarketingPlan>& plans, const PlanQuestions& questions,
                            int threads = 0);

// One line of a scenario's plans as a value of its own, to be evaluated anywhere (another thread
// too): copies of the run's model and request, the plan and the questions.
struct PlanLineTask {
    int scenario = 0;
    FeedlotModel model;
    SimulationRequest request;
    MarketingPlan plan;
    PlanQuestions questions;
    // The line, exactly as PlansOfScenario gives it. Throws as EvaluatePlan does.
    PlanOutcome evaluate(int threads = 0) const;
};
// The task of `plan` on the scenario's run; nothing for a slot without a run or a plan that does
// not fit its price mode or has a parameter that is not one.
std::optional<PlanLineTask> PlanLineTaskOf(const Workspace& workspace, int scenario,
                                           const MarketingPlan& plan,
                                           const PlanQuestions& questions);

// Every scenario slot that holds a run, in slot order.
std::vector<ScenarioPlans> CollectPlans(const Workspace& workspace, const PlanQuestions& questions,
                                        int threads = 0);

// A plan as the command line gives it: "hedge:H:F0[:C]", "put:H:K:P", "forward:H:P0" or
// "floor:H:K:P", H in percent, numbers with a "." decimal point. Nothing for anything else, and
// `problem` says what is wrong.
std::optional<MarketingPlan> ParsePlanSpec(std::string_view spec, std::string& problem);

} // namespace korva
