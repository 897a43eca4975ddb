#pragma once
// Everything one KORVA session works on: the Scenario table, the Ration table, the one risk
// engine, the results of the six scenario slots, the scenario analysis table and the scenario data
// file. The windows, the reports and the command line all reach these objects through one
// Workspace.

#include "data/format_settings.h"
#include "data/marketing_plan.h"
#include "data/record_set.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_table.h"
#include "evaluation/run_inputs.h"
#include "ports/clock.h"
#include "ports/user_prompts.h"
#include "risk/risk_simulation.h"
#include "risk/scenario_results.h"

#include <array>
#include <optional>

namespace korva {

class Workspace {
public:
    // Both tables with their initial content, the engine and six empty scenario result slots.
    // `clock` must outlive the workspace.
    explicit Workspace(Clock& clock, const FormatSettings& format = {});
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    RecordSet& scenarios() { return scenarios_; }
    const RecordSet& scenarios() const { return scenarios_; }
    RecordSet& rations() { return rations_; }
    const RecordSet& rations() const { return rations_; }
    TRiskSimulation& engine() { return engine_; }
    const TRiskSimulation& engine() const { return engine_; }
    // The last completed run of each scenario.
    ScenarioResults& results() { return results_; }
    const ScenarioResults& results() const { return results_; }
    AnalysisTable& analysis() { return analysis_; }
    const AnalysisTable& analysis() const { return analysis_; }
    Clock& clock() { return clock_; }

    const FormatSettings& formatSettings() const { return format_; }
    // The user's number and date conventions for both tables, the engine and the analysis texts.
    void setFormatSettings(const FormatSettings& format);

    // The scenario data file object, the one way both tables and the plans reach a file: Open,
    // Save, the save question and "new" all go through it. It reports through the prompts and
    // caption display of its user (the main window, or the command line), so it exists once
    // attached; attaching again replaces them and keeps the file name.
    TRiskData& attachDataFile(UserPrompts& prompts, FileNameDisplay* display = nullptr);
    TRiskData* dataFile() { return dataFile_ ? &*dataFile_ : nullptr; }

    // The marketing plans the user has set; kept with the data file.
    PlanBook& plans() { return plans_; }
    const PlanBook& plans() const { return plans_; }

    // The main grid's Copy and Clear: a scenario's record together with its plans.
    void copyScenario(int source, int target);
    void clearScenario(int scenario);
    // Six empty scenarios in futures-price mode and no plans: where every session starts.
    void clearAllScenarios();

    // The analysis window's Clear: empty scenario columns and description boxes, zeroed slots.
    void clearAnalysis();

    // What the run now in slot `scenario` was made from; kept when its result is stored.
    void keepRunInputs(int scenario, RunInputs inputs);
    // True when slot `scenario` holds a run and the scenario's record, or a ration field its feed
    // costs came from, has changed since (an edit, a copy, a clear, an opened file). Every view
    // of a run shows it as such and computes nothing from the newer inputs.
    bool inputsChangedSinceRun(int scenario) const;
    // The inputs of the run in slot `scenario`; null when the slot holds none.
    const RunInputs* runInputs(int scenario) const;

private:
    Clock& clock_;
    FormatSettings format_;
    RecordSet scenarios_;
    RecordSet rations_;
    TRiskSimulation engine_;
    ScenarioResults results_;
    AnalysisTable analysis_;
    PlanBook plans_;
    std::optional<TRiskData> dataFile_;
    std::array<std::optional<RunInputs>, kScenarioCount + 1> runInputs_;
};

} // namespace korva
