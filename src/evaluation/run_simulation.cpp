#include "evaluation/run_simulation.h"

#include "data/number_format.h"
#include "evaluation/feedlot_model.h"
#include "evaluation/scenario_checks.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

namespace korva {

namespace {

// The uncertain prices of a run as (lowest, most likely, highest), in the order of the engine's
// variables: feed grain, then futures price, basis and exchange rate, or the Canadian price.
struct PriceTriangles {
    int count = 0;
    std::array<std::array<double, 3>, 4> corners{};
};

PriceTriangles ReadPriceTriangles(const RecordSet& scenarios, bool canadianMode) {
    static constexpr const char* Futures[] = {"BPrice", "FPrice", "Basis", "Currency"};
    static constexpr const char* Canadian[] = {"BPrice", "CPrice"};
    PriceTriangles triangles;
    triangles.count = canadianMode ? 2 : 4;
    for (int v = 0; v < triangles.count; ++v) {
        const std::string stem = canadianMode ? Canadian[v] : Futures[v];
        auto& corners = triangles.corners[static_cast<std::size_t>(v)];
        corners[0] = scenarios.field(stem + "L").asDouble();
        corners[1] = scenarios.field(stem + "M").asDouble();
        corners[2] = scenarios.field(stem + "H").asDouble();
    }
    return triangles;
}

void SetCorrelations(TRiskSimulation& engine, bool canadianMode) {
    if (canadianMode) {
        engine.SetCorrelation(1, 2, -0.044);
        return;
    }
    engine.SetCorrelation(1, 2, -0.064);
    engine.SetCorrelation(1, 3, 0.007);
    engine.SetCorrelation(1, 4, -0.183);
    engine.SetCorrelation(2, 3, -0.194);
    engine.SetCorrelation(2, 4, 0.043);
    engine.SetCorrelation(3, 4, 0.156);
}

// The hourglass from the moment the run starts working until it returns, however it returns.
class BusyCursor {
public:
    explicit BusyCursor(UserPrompts& prompts) : prompts_(prompts) { prompts_.setBusy(true); }
    ~BusyCursor() { prompts_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    UserPrompts& prompts_;
};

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

// Phase 6: the model for every iteration, straight into the engine's outputs. Returns false when
// an iteration gives a value that is not a finite number.
bool EvaluateAllIterations(TRiskSimulation& engine, const FeedlotModel& runModel) {
    // A local copy that no output pointer can alias, so the loop keeps the constants in
    // registers.
    const FeedlotModel model = runModel;
    const int m = engine.IterationCount;
    const double progressStep = engine.PhaseWeight() / m; // phase 6 lasts the whole loop
    const double* feedGrain = engine.Samples[1];
    const double* second = engine.Samples[2];
    const double* basis = model.canadianMode ? nullptr : engine.Samples[3];
    const double* exchange = model.canadianMode ? nullptr : engine.Samples[4];
    double* breakEven = engine.Outputs[1];
    double* costOfGain = engine.Outputs[2];
    double* profit = engine.Outputs[3];
    double* roi = engine.Outputs[4];
    double* roe = engine.Outputs[5];
    bool finite = true;
    for (int k = 1; k <= m; ++k) {
        const ModelOutputs out = EvaluateIteration(
            model, feedGrain[k], second[k], basis ? basis[k] : 0.0, exchange ? exchange[k] : 1.0);
        breakEven[k] = out.breakEven;
        costOfGain[k] = out.costOfGain;
        profit[k] = out.profit;
        roi[k] = out.roi;
        roe[k] = out.roe;
        finite = finite && std::isfinite(out.breakEven) && std::isfinite(out.costOfGain) &&
                 std::isfinite(out.profit) && std::isfinite(out.roi) && std::isfinite(out.roe);
        engine.Progress += progressStep;
        engine.ShowProgress();
    }
    return finite;
}

std::string Format(const char* pattern, double value, const FormatSettings& format) {
    return FormatFloat(pattern, value, format.decimalSeparator, format.thousandSeparator);
}

// Step 11: the scenario's column of the analysis table.
void FillAnalysisColumn(Workspace& workspace, int c) {
    const RecordSet& scenarios = workspace.scenarios();
    const TRiskSimulation& engine = workspace.engine();
    const FormatSettings& format = workspace.formatSettings();
    AnalysisTable& table = workspace.analysis();
    // What the input window's edits show for these fields.
    table.setCell(c, 3, scenarios.field("InDate").displayText());
    table.setCell(c, 4, scenarios.field("InWt").displayText());
    table.setCell(c, 5, scenarios.field("InPrice").displayText());
    table.setCell(c, 6, scenarios.field("OutDateFinish").displayText());
    table.setCell(c, 7, Format("$#,###.000", engine.OutputMean[1], format));
    table.setCell(c, 8, Format("$#,###.000", engine.OutputMean[2], format));
    table.setCell(c, 9, Format("#,###.00", engine.OutputMean[3], format));
    table.setCell(c, 10, Format("#.00", engine.OutputMean[4] * 100, format) + "%");
    table.setCell(c, 11, Format("#,###.00", engine.OutputMean[5], format) + "%");
    table.setCell(c, 12, Format("#,###.00", engine.SdB[c], format) + "%");
    if (!table.isFilled(c)) {
        // Without a purchase date the column does not count as filled and the questions of rows
        // 13-15 pass it by; an earlier run's answers must not stay beside this run's results.
        for (const int row : {AnalysisTable::ProbabilityRow, AnalysisTable::BreakEvenRow,
                              AnalysisTable::LevelRow}) {
            table.setCell(c, row, std::string());
        }
        return;
    }
    FillQuestionRow(table, engine, c, AnalysisTable::ProbabilityRow, format);
    ProbabilityBelow(table, engine, c, AnalysisTable::BreakEvenRow, 0.0, format);
    FillQuestionRow(table, engine, c, AnalysisTable::LevelRow, format);
}

bool Run(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
         const SimulationOptions& options) {
    RecordSet& scenarios = workspace.scenarios();
    TRiskSimulation& engine = workspace.engine();

    // Steps 1-2: the checks, then everything the model needs, before anything changes.
    const CheckOutcome check = CheckScenario(scenarios, prompts);
    if (!check.accepted) {
        return false;
    }
    const int c = check.scenario;
    if (c < 1 || c > engine.ScenarioCount || c > AnalysisTable::ScenarioColumns) {
        prompts.showMessage("Warning", "Scenario number must be 1 to " +
                                           std::to_string(AnalysisTable::ScenarioColumns) + ".");
        return false;
    }
    if (options.iterations <= 0 || options.iterations % 1000 != 0) {
        prompts.showMessage("Warning", "The number of iterations must be a positive multiple of "
                                       "1000.");
        return false;
    }
    const ModelBuild build = BuildFeedlotModel(scenarios, workspace.rations());
    if (!build.model) {
        prompts.showMessage("Warning", build.problem);
        return false;
    }
    const FeedlotModel& model = *build.model;
    const PriceTriangles triangles = ReadPriceTriangles(scenarios, model.canadianMode);

    // Step 3.
    BusyCursor busy(prompts);
    StatusBarLoan loan(engine, statusBar);
    statusBar.setPanelText(2, std::string());
    if (options.seed) {
        engine.Random.Seed(*options.seed);
    } else {
        engine.Random.ReseedRandom(workspace.clock());
    }

    // Steps 5-7.
    const int m = options.iterations;
    workspace.analysis().currentColumn = c;
    engine.CurrentScenario = c;
    engine.Setup(triangles.count, m, 5);
    for (int v = 0; v < triangles.count; ++v) {
        const auto& corners = triangles.corners[static_cast<std::size_t>(v)];
        engine.Variable(v).SetParams(corners[0], corners[1], corners[2]);
    }
    SetCorrelations(engine, model.canadianMode);
    engine.Run();

    // Step 8.
    if (!EvaluateAllIterations(engine, model)) {
        prompts.showMessage("Warning",
                            "The results of this scenario cannot be computed: its weights, costs "
                            "and prices lead to a division by zero or an overflow.");
        return false;
    }

    // Step 9.
    engine.MarkTime(); // mark 6
    engine.OutputStatistics();

    // Step 10.
    if (scenarios.state() == RecordSet::State::Browse) {
        scenarios.edit();
    }
    scenarios.field("BreakEven").setDouble(engine.OutputMean[1]);
    scenarios.field("COG").setDouble(engine.OutputMean[2]);
    scenarios.field("Profit").setDouble(engine.OutputMean[3]);
    scenarios.field("ROI").setDouble(engine.OutputMean[4]);
    scenarios.field("ROE").setDouble(engine.OutputMean[5]);
    scenarios.field("SDROE").setDouble(engine.SdB[c]);
    scenarios.post();

    // Steps 11-12.
    FillAnalysisColumn(workspace, c);
    if (engine.OutputMean[1] < 0.2 || engine.OutputMean[1] > 2.0) {
        prompts.showMessage("Warning", "Break even is out of range");
    }

    // Step 13.
    engine.Progress = 1.0;
    engine.ShowProgress();
    engine.MarkTime(); // mark 8
    engine.UpdatePhaseWeights();
    statusBar.setPanelText(2, engine.ElapsedText("Time"));
    const long long runs = ParseInteger(statusBar.panelText(0)).value_or(0);
    statusBar.setPanelText(0, std::to_string(runs + 1));
    return true;
}

} // namespace

bool RunSimulation(Workspace& workspace, UserPrompts& prompts, ProgressDisplay& statusBar,
                   const SimulationOptions& options) {
    try {
        return Run(workspace, prompts, statusBar, options);
    } catch (const std::bad_alloc&) {
        prompts.showMessage("Error", "Not enough memory for " + std::to_string(options.iterations) +
                                         " iterations.");
    } catch (const std::exception& error) {
        // A table whose fields do not convert (for instance from an opened file).
        prompts.showMessage("Error", error.what());
    }
    return false;
}

} // namespace korva
