/*
 * Evaluates marketing plans against the stored run of a scenario and parses plans written as text.
 * Each line, including the one without a plan, is a full simulation by EvaluatePlan on a copy of
 * the run's request, so lines differ only through the plan. PlansOfScenario checks the plans and
 * gathers the lines, CollectPlans repeats that over the scenario slots, and PlanLineTaskOf packs
 * one line so that it can be evaluated without the workspace. Model and request come from the
 * workspace's run inputs, and a slot without them yields no result.
 */
#include "evaluation/marketing_plans.h"

#include "data/number_format.h"
#include "data/plans_part.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"
#include "evaluation/feedlot_batch_model.h"
#include "evaluation/plan_batch_model.h"
#include "evaluation/price_variables.h"
#include "ports/clock.h"
#include "risk/risk_simulation.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <variant>

namespace korva {

namespace {

// The selling price triangle in a request's variables, which count from 0.
constexpr std::size_t kSellingPriceVariable = kSellingPriceSample - 1;

// The count becomes a double before the multiplication, so neither integer overflow nor integer
// division can occur: 25 of 10000 gives 0.25. A run of no iterations gives 0 instead of dividing
// by zero.
double Percent(std::int64_t count, int iterations) {
    return iterations > 0 ? static_cast<double>(count) * 100.0 / iterations : 0.0;
}

// The parts are views into the given text and must not outlive it. Empty parts are kept, so "a::b"
// gives three.
std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character so that the final part is closed like the others; an
    // empty text therefore still gives one empty part, and the result is never empty.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ':') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

PlanQuestions QuestionsOfAnalysis(const Workspace& workspace) {
    PlanQuestions questions;
    const FormatSettings& format = workspace.formatSettings();
    // NaN fails both comparisons, so it keeps the default just as a value outside 0 to 100 does.
    if (const auto p = RowNumber(workspace.analysis(), AnalysisTable::ProbabilityRow, format);
        p && *p >= 0.0 && *p <= 100.0) {
        questions.probability = *p;
    }
    if (const auto x = RowNumber(workspace.analysis(), AnalysisTable::LevelRow, format);
        x && std::isfinite(*x)) {
        questions.below = *x;
    }
    return questions;
}

// The order here is the order of the lines after the one without a plan.
std::vector<PlanKind> PlanKindsOf(bool canadianMode) {
    if (canadianMode) {
        return {PlanKind::Forward, PlanKind::Floor};
    }
    return {PlanKind::Hedge, PlanKind::Put};
}

bool PlanFitsMode(PlanKind kind, bool canadianMode) {
    // The kind without a plan belongs to both modes, so it is answered before the facts of a kind
    // are looked up.
    if (kind == PlanKind::None) {
        return true;
    }
    return FactsOf(kind).canadianMode == canadianMode;
}

MarketingPlan DefaultPlan(PlanKind kind, double mostLikelyPrice) {
    MarketingPlan plan;
    plan.kind = kind;
    if (kind == PlanKind::None) {
        return plan;
    }
    plan.sharePercent = 50.0;
    plan.price = mostLikelyPrice;
    // Only the two kinds with a premium start with a cost; hedge and forward start at 0.
    plan.cost = kind == PlanKind::Put || kind == PlanKind::Floor ? 0.02 : 0.0;
    return plan;
}

PlanOutcome EvaluatePlan(const FeedlotModel& model, const SimulationRequest& request,
                         const MarketingPlan& plan, const PlanQuestions& questions, int threads) {
    // Seed, iteration count and variables are kept from the run; only the threads and what is
    // recorded are changed. The caller's request stays untouched and can serve the next line.
    SimulationRequest planRequest = request;
    planRequest.threads = threads;
    planRequest.outputCount = PlanModelOutputCount;
    // The choice of tracked outputs decides what the result's A and B figures mean: negativeCountA
    // counts losses because A is profit, and meanB, sdB and profileB are ROE because B is.
    // Swapping them would mislabel the outcome without a compile error.
    planRequest.trackedA = ProfitOutput;
    planRequest.trackedB = RoeOutput;
    planRequest.profiles = true;
    SteadyClock clock;
    TRiskSimulation engine(clock);
    const SimulationResult result = engine.Simulate(planRequest, PlanBatchModel(model, plan));

    PlanOutcome outcome;
    outcome.plan = plan;
    outcome.meanProfit = result.outputMean[ProfitOutput];
    outcome.sdProfit = result.outputSD[ProfitOutput];
    outcome.meanRoe = result.meanB;
    outcome.sdRoe = result.sdB;
    outcome.lossPercent = Percent(result.negativeCountA, result.iterations);
    // The analysis window's three answers, asked of this line's own ROE profile the way the
    // analysis window asks them, so the unhedged line repeats its column to the last digit.
    outcome.roeAtProbability = LevelAt(result.profileB.data(), questions.probability);
    outcome.breakEvenFailurePercent = ChanceBelow(result.profileB.data(), 0.0);
    outcome.belowPercent = ChanceBelow(result.profileB.data(), questions.below);
    outcome.finite = result.finite;
    outcome.roeProfile = result.profileB;
    return outcome;
}

std::optional<MarketingPlan> PlanOfScenario(const Workspace& workspace, int scenario,
                                            PlanKind kind) {
    const RunInputs* inputs = workspace.runInputs(scenario);
    // The size test protects the index in the default below, which takes the most likely price
    // from the selling price variable.
    if (inputs == nullptr || !PlanFitsMode(kind, inputs->model.canadianMode) ||
        inputs->request.variables.size() <= kSellingPriceVariable) {
        return std::nullopt;
    }
    if (const MarketingPlan* set = workspace.plans().find(scenario, kind)) {
        return *set;
    }
    return DefaultPlan(kind, inputs->request.variables[kSellingPriceVariable].mostLikely);
}

PlansAnswer PlansOfScenario(const Workspace& workspace, int scenario,
                            const std::vector<MarketingPlan>& plans, const PlanQuestions& questions,
                            int threads) {
    PlansAnswer answer;
    const RunInputs* inputs = workspace.runInputs(scenario);
    if (inputs == nullptr) {
        answer.problem = "Scenario " + std::to_string(scenario) + " has not been simulated.";
        return answer;
    }
    const bool canadian = inputs->model.canadianMode;
    // All plans are checked before the first simulation starts, so a bad last plan costs no
    // computing time and no partial list is returned.
    for (const MarketingPlan& plan : plans) {
        if (!PlanFitsMode(plan.kind, canadian)) {
            answer.problem = "The " + PlanNameInText(plan.kind) + " does not fit scenario " +
                             std::to_string(scenario) + ", which is priced " +
                             (canadian ? "in Canadian dollars" : "on cattle futures") + ".";
            return answer;
        }
        if (std::string problem = PlanParameterProblem(plan); !problem.empty()) {
            answer.problem = std::move(problem);
            return answer;
        }
    }
    ScenarioPlans result;
    result.scenario = scenario;
    // get_if gives null when the field holds something other than text; the description is then
    // left empty.
    const auto* text = std::get_if<std::string>(&inputs->scenario.at(scenario::Description));
    result.description = text != nullptr ? *text : std::string();
    result.canadianMode = canadian;
    result.inputsChanged = workspace.inputsChangedSinceRun(scenario);
    result.seed = inputs->request.seed;
    result.iterations = inputs->request.iterations;
    result.questions = questions;
    // A default plan stands for the run without one and goes first, so plan number i of the input,
    // counted from 0, is line i + 1.
    result.lines.push_back(
        EvaluatePlan(inputs->model, inputs->request, MarketingPlan{}, questions, threads));
    for (const MarketingPlan& plan : plans) {
        result.lines.push_back(
            EvaluatePlan(inputs->model, inputs->request, plan, questions, threads));
    }
    answer.plans = std::move(result);
    return answer;
}

std::optional<ScenarioPlans> PlansOfScenario(const Workspace& workspace, int scenario,
                                             const PlanQuestions& questions, int threads) {
    const RunInputs* inputs = workspace.runInputs(scenario);
    if (inputs == nullptr) {
        return std::nullopt;
    }
    std::vector<MarketingPlan> plans;
    // The kinds are taken from the run's own price mode, so a misfit cannot arise here. A kind for
    // which PlanOfScenario finds nothing is left out.
    for (const PlanKind kind : PlanKindsOf(inputs->model.canadianMode)) {
        if (const auto plan = PlanOfScenario(workspace, scenario, kind)) {
            plans.push_back(*plan);
        }
    }
    // Only the plans are passed on: if a plan's parameters are refused, the caller gets nothing
    // and the reason is dropped.
    return PlansOfScenario(workspace, scenario, plans, questions, threads).plans;
}

// Reads only the task's own copies, so later changes to the workspace cannot affect it.
PlanOutcome PlanLineTask::evaluate(int threads) const {
    return EvaluatePlan(model, request, plan, questions, threads);
}

std::optional<PlanLineTask> PlanLineTaskOf(const Workspace& workspace, int scenario,
                                           const MarketingPlan& plan,
                                           const PlanQuestions& questions) {
    const RunInputs* inputs = workspace.runInputs(scenario);
    // The same conditions PlansOfScenario checks, but without a message. They are tested here
    // because evaluate does not test them again.
    if (inputs == nullptr || !PlanFitsMode(plan.kind, inputs->model.canadianMode) ||
        !PlanParameterProblem(plan).empty())
        return std::nullopt;
    return PlanLineTask{scenario, inputs->model, inputs->request, plan, questions};
}

std::vector<ScenarioPlans> CollectPlans(const Workspace& workspace, const PlanQuestions& questions,
                                        int threads) {
    std::vector<ScenarioPlans> all;
    // Slots count from 1. The scenarios are worked through one after another, each taking one
    // simulation per line.
    for (int s = 1; s <= kScenarioCount; ++s) {
        if (auto plans = PlansOfScenario(workspace, s, questions, threads)) {
            all.push_back(std::move(*plans));
        }
    }
    return all;
}

std::optional<MarketingPlan> ParsePlanSpec(std::string_view spec, std::string& problem) {
    const std::vector<std::string_view> parts = SplitColons(spec);
    struct Form {
        PlanKind kind;
        std::size_t minParts, maxParts;
    };
    // The counts include the key itself: hedge takes 3 or 4 parts because its last number is
    // optional. No form may exceed 4 parts, since numbers below has room for three values.
    static constexpr Form Forms[] = {
        {PlanKind::Hedge, 3, 4},
        {PlanKind::Put, 4, 4},
        {PlanKind::Forward, 3, 3},
        {PlanKind::Floor, 4, 4},
    };
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "..." + std::string.
    std::string quoted = "\"";
    quoted += spec;
    quoted += '"';
    for (const Form& form : Forms) {
        // parts[0] exists even for an empty spec. Once a key matches, the loop body returns in
        // every case, so the message after the loop is reached only for an unknown key.
        if (parts[0] != PlanKindKey(form.kind)) {
            continue;
        }
        if (parts.size() < form.minParts || parts.size() > form.maxParts) {
            problem = "The plan " + quoted + " must be written " + FactsOf(form.kind).usage + ".";
            return std::nullopt;
        }
        double numbers[3] = {0.0, 0.0, 0.0};
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::optional<double> number = ParseDouble(parts[i], '.');
            if (!number) {
                problem = "The plan " + quoted + " has \"" + std::string(parts[i]) +
                          "\" where a number belongs (" + FactsOf(form.kind).usage + ").";
                return std::nullopt;
            }
            // Part 0 is the key, hence the shift by one: "hedge:50:1.85" gives 50 and 1.85, and
            // the omitted third number stays 0.
            numbers[i - 1] = *number;
        }
        MarketingPlan plan{form.kind, numbers[0], numbers[1], numbers[2]};
        // Text that parses as numbers can still be unusable as a plan, so the parameters go
        // through the same check that PlansOfScenario applies.
        if (std::string why = PlanParameterProblem(plan); !why.empty()) {
            problem = "The plan " + quoted;
            problem += " cannot be used. ";
            problem += why;
            return std::nullopt;
        }
        return plan;
    }
    problem = "The plan " + quoted +
              " is not one of hedge:H:F0[:C], put:H:K:P, forward:H:P0 or floor:H:K:P.";
    return std::nullopt;
}

} // namespace korva
