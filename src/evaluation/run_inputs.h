#pragma once
// What a scenario's run was made from, kept beside its result so that every view of the run can
// tell whether the scenario still says the same: the scenario's record as the run left it (its
// results written in) and the fields of the Ration table its model read.

#include "data/record_set.h"
#include "evaluation/feedlot_model.h"

#include <utility>
#include <vector>

namespace korva {

// How every view marks a run whose scenario changed since, and what it says to do about it.
inline constexpr const char* kInputsChangedMark = "inputs changed since this run";
inline constexpr const char* kInputsChangedNote =
    "The inputs of this scenario changed since this run: run the scenario again to update.";

struct RunInputs {
    int record = 0;  // the scenario's record in the Scenario table
    Record scenario; // every field of that record after the run
    // (field, value) of each ration share and ingredient price or dry matter the run's feed
    // costs came from; a ration or an ingredient the scenario does not feed is not here.
    std::vector<std::pair<int, FieldValue>> rationFields;
};

// Takes the record `record` of `scenarios` as it is now and the Ration table fields `model`
// was built from.
RunInputs CaptureRunInputs(const RecordSet& scenarios, const RecordSet& rations, int record,
                           const FeedlotModel& model);

// True when the scenario's record or one of the ration fields differs from what `inputs` kept,
// or the record is gone.
bool InputsDiffer(const RunInputs& inputs, const RecordSet& scenarios, const RecordSet& rations);

} // namespace korva
