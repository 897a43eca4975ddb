#pragma once
// What a scenario's run was made from, kept beside its result so that every view of the run can
// tell whether the scenario still says the same: the scenario's record as the run left it (its
// results written in) and the fields of the Ration table its model read.

#include "data/record_set.h"
#include "evaluation/feedlot_model.h"
#include "risk/simulation_result.h"

#include <string>
#include <utility>
#include <vector>

namespace korva {

// How every view marks a run whose scenario changed since, and what it says to do about it.
inline constexpr const char* kInputsChangedMark = "inputs changed since this run";
inline constexpr const char* kInputsChangedNote =
    "The inputs of this scenario changed since this run: run the scenario again to update.";

// How a scenario's block in a view of its run begins: "Scenario 2: ", or "Scenario 2 (inputs
// changed since this run): "; the scenario's description follows.
inline std::string RunHeading(int scenario, bool inputsChanged) {
    std::string heading = "Scenario " + std::to_string(scenario);
    if (inputsChanged)
        heading.append(" (").append(kInputsChangedMark).append(")");
    return heading + ": ";
}

struct RunInputs {
    int record = 0;  // the scenario's record in the Scenario table
    Record scenario; // every field of that record after the run
    // (field, value) of each ration share and ingredient price or dry matter the run's feed
    // costs came from; a ration or an ingredient the scenario does not feed is not here.
    std::vector<std::pair<int, FieldValue>> rationFields;
    // The model and the request (seed and iteration count included) the run was made with, so
    // that a view can evaluate more on exactly its draws without reading the newer inputs.
    FeedlotModel model;
    SimulationRequest request;
};

// Takes the record `record` of `scenarios` as it is now, the Ration table fields `model` was
// built from, and the model and request themselves.
RunInputs CaptureRunInputs(const RecordSet& scenarios, const RecordSet& rations, int record,
                           const FeedlotModel& model, const SimulationRequest& request);

// True when the scenario's record or one of the ration fields differs from what `inputs` kept,
// or the record is gone.
bool InputsDiffer(const RunInputs& inputs, const RecordSet& scenarios, const RecordSet& rations);

} // namespace korva
