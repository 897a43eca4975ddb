#include "evaluation/run_simulation.h"

#include "data/number_format.h"
#include "data/scenario_table.h"
#include "evaluation/feedlot_batch_model.h"
#include "evaluation/feedlot_model.h"
#include "evaluation/price_variables.h"
#include "evaluation/scenario_checks.h"
#include "risk/random_stream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace korva {

namespace {

// Only the pairs within the first and within the second half of the variables act on the draws.
constexpr std::array<RequestedCorrelation, 6> FuturesCorrelations{
    {{1, 2, -0.064}, {1, 3, 0.007}, {1, 4, -0.183}, {2, 3, -0.194}, {2, 4, 0.043}, {3, 4, 0.156}}};
constexpr RequestedCorrelation CanadianCorrelation{1, 2, -0.044};

// Lends the status bar to the engine for one run and takes it back afterwards, so the engine
// never keeps a display that may not outlive it.
class StatusBarLoan {
public:
    StatusBarLoan(TRiskSimulation& engine, ProgressDisplay& bar)
        : engine_(engine), previous_(engine.StatusBar) {
        engine_.StatusBar = &bar;
    }
    ~StatusBarLoan() { engine_.StatusBar = previous_; }
    StatusBarLoan(const StatusBarLoan&) = delete;
    StatusBarLoan& operator=(const StatusBarLoan&) = delete;

private:
    TRiskSimulation& engine_;
    ProgressDisplay* previous_;
};

// The scenario checks, then everything the model and the engine need, before anything changes.
// Shows the one message that says why and returns nothing when the scenario is refused.
std::optional<PreparedRun> CheckAndReadInputs(Workspace& workspace, UserPrompts& prompts,
                                              const SimulationOptions& options) {
    RecordSet& scenarios = workspace.scenarios();
    const CheckOutcome check = CheckScenario(scenarios, prompts);
    if (!check.accepted) {
        return std::nullopt;
    }
    const int c = check.scenario;
    if (c < 1 || c > workspace.results().count() || c > AnalysisTable::ScenarioColumns) {
        prompts.showMessage("Warning", "Scenario number must be 1 to " +
                                           std::to_string(AnalysisTable::ScenarioColumns) + ".");
        return std::nullopt;
    }
    if (!IsIterationCount(options.iterations)) {
        prompts.showMessage("Warning", "The number of iterations must be a positive multiple of "
                                       "1000.");
        return std::nullopt;
    }
    ModelBuild build = BuildFeedlotModel(scenarios, workspace.rations());
    if (!build.model) {
        prompts.showMessage("Warning", build.problem);
        return std::nullopt;
    }
    PreparedRun inputs;
    inputs.record = scenarios.recNo();
    inputs.scenario = c;
    inputs.model = *build.model;
    SimulationRequest& request = inputs.request;
    for (const PriceVariable& price : PriceVariablesOf(inputs.model.canadianMode)) {
        request.variables.push_back({scenarios.field(price.lowest).asDouble(),
                                     scenarios.field(price.mostLikely).asDouble(),
                                     scenarios.field(price.highest).asDouble()});
    }
    if (inputs.model.canadianMode) {
        request.correlations = {CanadianCorrelation};
    } else {
        request.correlations.assign(FuturesCorrelations.begin(), FuturesCorrelations.end());
    }
    request.iterations = options.iterations;
    request.outputCount = ModelOutputCount;
    request.trackedA = ProfitOutput;
    request.trackedB = RoeOutput;
    request.threads = options.threads;
    request.seed = options.seed ? *options.seed : ClockSeed(workspace.clock());
    return inputs;
}

std::string Format(const char* pattern, double value, const FormatSettings& format) {
    return FormatFloat(pattern, value, format.decimalSeparator, format.thousandSeparator);
}

// The averages into the scenario's record.
void StoreInRecord(RecordSet& scenarios, const SimulationResult& result) {
    if (scenarios.state() == RecordSet::State::Browse) {
        scenarios.edit();
    }
    scenarios.field(scenario::BreakEven).setDouble(result.outputMean[BreakEvenOutput]);
    scenarios.field(scenario::COG).setDouble(result.outputMean[CostOfGainOutput]);
    scenarios.field(scenario::Profit).setDouble(result.outputMean[ProfitOutput]);
    scenarios.field(scenario::ROI).setDouble(result.outputMean[RoiOutput]);
    scenarios.field(scenario::ROE).setDouble(result.outputMean[RoeOutput]);
    scenarios.field(scenario::SDROE).setDouble(result.sdB);
    scenarios.post();
}

// The scenario's column of the analysis table.
void FillAnalysisColumn(Workspace& workspace, int c) {
    const RecordSet& scenarios = workspace.scenarios();
    const SimulationResult& result = workspace.results().slot(c);
    const FormatSettings& format = workspace.formatSettings();
    AnalysisTable& table = workspace.analysis();
    // What the input window's edits show for these fields.
    table.setCell(c, 3, scenarios.field(scenario::InDate).displayText());
    table.setCell(c, 4, scenarios.field(scenario::InWt).displayText());
    table.setCell(c, 5, scenarios.field(scenario::InPrice).displayText());
    table.setCell(c, 6, scenarios.field(scenario::OutDateFinish).displayText());
    table.setCell(c, 7, Format("$#,###.000", result.outputMean[BreakEvenOutput], format));
    table.setCell(c, 8, Format("$#,###.000", result.outputMean[CostOfGainOutput], format));
    table.setCell(c, 9, Format("#,###.00", result.outputMean[ProfitOutput], format));
    table.setCell(c, 10, Format("#.00", result.outputMean[RoiOutput] * 100, format) + "%");
    table.setCell(c, 11, Format("#,###.00", result.outputMean[RoeOutput], format) + "%");
    table.setCell(c, 12, Format("#,###.00", result.sdB, format) + "%");
    if (!table.isFilled(c)) {
        // Without a purchase date the column does not count as filled and the questions of rows
        // 13-15 pass it by; an earlier run's answers must not stay beside this run's results.
        for (const int row : {AnalysisTable::ProbabilityRow, AnalysisTable::BreakEvenRow,
                              AnalysisTable::LevelRow}) {
            table.setCell(c, row, std::string());
        }
        return;
    }
    const ScenarioResults& results = workspace.results();
    FillQuestionRow(table, results, c, AnalysisTable::ProbabilityRow, format);
    ProbabilityBelow(table, results, c, AnalysisTable::BreakEvenRow, 0.0, format);
    FillQuestionRow(table, results, c, AnalysisTable::LevelRow, format);
}

// The run's result into the record, the scenario's slot and its analysis column, with what it was
// made from, then the warning about an implausible break-even.
void ApplyResult(Workspace& workspace, UserPrompts& prompts, const PreparedRun& run,
                 SimulationResult result) {
    const int c = run.scenario;
    StoreInRecord(workspace.scenarios(), result);
    workspace.analysis().currentColumn = c;
    const double breakEven = result.outputMean[BreakEvenOutput];
    workspace.results().store(c, std::move(result));
    workspace.keepRunInputs(c, CaptureRunInputs(workspace.scenarios(), workspace.rations(),
                                                run.record, run.model, run.request));
    FillAnalysisColumn(workspace, c);
    if (breakEven < 0.2 || breakEven > 2.0) {
        prompts.showMessage("Warning", "Break even is out of range");
    }
}

// The last phase on the status bar: 100 %, the run time, one more completed run.
void FinishStatusBar(TRiskSimulation& engine, ProgressDisplay& statusBar) {
    engine.FinishRun();
    statusBar.setPanelText(2, engine.ElapsedText("Time"));
    const long long runs = ParseInteger(statusBar.panelText(0)).value_or(0);
    statusBar.setPanelText(0, std::to_string(runs + 1));
}

std::string OutOfMemoryText(int iterations) {
    return "Not enough memory for " + std::to_string(iterations) + " iterations.";
}

// Runs `step` and gives its result; a failure is shown as an "Error" message and gives `failed`.
// Other exceptions come from a table whose fields do not convert (for instance from an opened
// file).
template <class Result, class Step>
Result ShowingFailures(UserPrompts& prompts, int iterations, Result failed, Step&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        prompts.showMessage("Error", OutOfMemoryText(iterations));
    } catch (const std::exception& error) {
        prompts.showMessage("Error", error.what());
    }
    return failed;
}

bool Run(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
         const SimulationOptions& options) {
    std::optional<PreparedRun> inputs = CheckAndReadInputs(workspace, prompts, options);
    if (!inputs) {
        return false;
    }
    TRiskSimulation& engine = workspace.engine();
    BusyCursor busy(prompts);
    StatusBarLoan loan(engine, statusBar);
    statusBar.setPanelText(2, std::string());
    return ApplyRun(workspace, prompts, statusBar, engine, *inputs,
                    SimulatePreparedRun(*inputs, engine));
}

} // namespace

bool RunSimulation(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
                   const SimulationOptions& options) {
    return ShowingFailures(prompts, options.iterations, false,
                           [&] { return Run(workspace, prompts, statusBar, options); });
}

std::optional<PreparedRun> PrepareRun(Workspace& workspace, UserPrompts& prompts,
                                      const SimulationOptions& options) {
    return ShowingFailures(prompts, options.iterations, std::optional<PreparedRun>(),
                           [&] { return CheckAndReadInputs(workspace, prompts, options); });
}

SimulatedRun SimulatePreparedRun(const PreparedRun& run, TRiskSimulation& engine) {
    SimulatedRun simulated;
    try {
        simulated.result = engine.Simulate(run.request, FeedlotBatchModel(run.model));
    } catch (const std::bad_alloc&) {
        simulated.problemTitle = "Error";
        simulated.problemText = OutOfMemoryText(run.request.iterations);
    } catch (const std::exception& error) {
        simulated.problemTitle = "Error";
        simulated.problemText = error.what();
    }
    return simulated;
}

bool ApplyRun(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
              TRiskSimulation& engine, const PreparedRun& run, SimulatedRun simulated) {
    if (!simulated.result) {
        prompts.showMessage(simulated.problemTitle, simulated.problemText);
        return false;
    }
    if (!simulated.result->finite) {
        prompts.showMessage("Warning",
                            "The results of this scenario cannot be computed: its weights, costs "
                            "and prices lead to a division by zero or an overflow.");
        return false;
    }
    const bool applied = ShowingFailures(prompts, run.request.iterations, false, [&] {
        ApplyResult(workspace, prompts, run, std::move(*simulated.result));
        return true;
    });
    if (!applied) {
        return false;
    }
    FinishStatusBar(engine, statusBar);
    return true;
}

} // namespace korva
