/*
 * Ties a session's tables, plans, results and run snapshots together so that they change in step.
 * Copying or clearing a scenario touches both its record and its plans. A finished run's inputs
 * are held apart from the live tables, and comparing the two tells whether the run is out of date.
 */
#include "evaluation/workspace.h"

#include "data/ration_table.h"
#include "data/scenario_table.h"

#include <cstddef>
#include <string>
#include <utility>

namespace korva {

Workspace::Workspace(Clock& clock, const FormatSettings& format)
    : clock_(clock), format_(format), scenarios_(CreateScenarioTable(format)),
      rations_(CreateRationTable(format)), engine_(clock), results_(kScenarioCount) {
    engine_.Format = format;
}

TRiskData& Workspace::attachDataFile(UserPrompts& prompts, FileNameDisplay* display) {
    // Copied out first because emplace destroys the old object before building the new one; empty
    // on the first attach.
    std::string fileName = dataFile_ ? dataFile_->FileName : std::string();
    dataFile_.emplace(rations_, scenarios_, plans_, prompts, display, std::move(fileName));
    return *dataFile_;
}

void Workspace::copyScenario(int source, int target) {
    CopyScenario(scenarios_, source, target);
    plans_.copyScenario(source, target);
}

void Workspace::clearScenario(int scenario) {
    ClearScenario(scenarios_, scenario);
    plans_.clearScenario(scenario);
}

void Workspace::clearAllScenarios() {
    ClearAllScenarios(scenarios_);
    plans_.clear();
}

void Workspace::clearAnalysis() {
    ClearAnalysis(analysis_, results_);
    for (std::optional<RunInputs>& inputs : runInputs_) {
        inputs.reset();
    }
}

void Workspace::keepRunInputs(int scenario, RunInputs inputs) {
    // Slots count from 1, so element 0 stays unused; a number outside 1 to kScenarioCount is
    // dropped silently.
    if (scenario >= 1 && scenario <= kScenarioCount) {
        runInputs_[static_cast<std::size_t>(scenario)] = std::move(inputs);
    }
}

const RunInputs* Workspace::runInputs(int scenario) const {
    // Zero iterations means the slot holds no run, so a leftover snapshot is not reported.
    if (scenario < 1 || scenario > kScenarioCount || results_.slot(scenario).iterations == 0) {
        return nullptr;
    }
    const std::optional<RunInputs>& inputs = runInputs_[static_cast<std::size_t>(scenario)];
    return inputs ? &*inputs : nullptr;
}

bool Workspace::inputsChangedSinceRun(int scenario) const {
    const RunInputs* inputs = runInputs(scenario);
    return inputs != nullptr && InputsDiffer(*inputs, scenarios_, rations_);
}

void Workspace::setFormatSettings(const FormatSettings& format) {
    format_ = format;
    scenarios_.setFormatSettings(format);
    rations_.setFormatSettings(format);
    engine_.Format = format;
}

} // namespace korva
