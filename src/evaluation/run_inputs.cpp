/*
 * Keeps a copy of what a run was made from and later tells whether the tables still hold it.
 * CaptureRunInputs stores the scenario's whole record but only the ration fields the model's feed
 * cost reads, so an edit to an unused ration does not mark the run as changed. InputsDiffer
 * compares values, not edits: a field changed and then set back counts as unchanged. The capture
 * has to come before the tables are edited, or the copy would not match the model.
 */
#include "evaluation/run_inputs.h"

#include "data/ration_table.h"

#include <cstddef>

namespace korva {

namespace {

Record RecordValues(const RecordSet& table, int record) {
    Record values;
    values.reserve(static_cast<std::size_t>(table.fieldCount()));
    for (int field = 0; field < table.fieldCount(); ++field) {
        values.push_back(table.valueAt(record, field));
    }
    return values;
}

// The ration fields a fed stage's feed cost depends on: its ration's eight shares, and the price
// and dry matter of every ingredient with a share. The first ingredient's price is the sampled
// feed grain price, not the table's.
std::vector<int> RationFieldsRead(const FeedlotModel& model) {
    std::vector<int> fields;
    bool ingredientUsed[kIngredientCount + 1] = {};
    for (const std::size_t s : {std::size_t{1}, std::size_t{3}}) {
        const FeedlotStage& stage = model.stage[s];
        if (stage.days == 0.0) {
            continue;
        }
        for (int n = 1; n <= kIngredientCount; ++n) {
            // Shares of 0 are kept too, since raising one changes the feed cost. Two stages on the
            // same ration list its fields twice, which only repeats a comparison.
            fields.push_back(RationFieldIndex(stage.ration - 1, n));
            ingredientUsed[n] =
                ingredientUsed[n] || stage.percent[static_cast<std::size_t>(n)] != 0.0;
        }
    }
    // With ingredients 1 and 3 in use this adds dry matter 1, price 3 and dry matter 3.
    for (int n = 1; n <= kIngredientCount; ++n) {
        if (!ingredientUsed[n]) {
            continue;
        }
        if (n > 1) {
            fields.push_back(IngredientPriceField(n));
        }
        fields.push_back(IngredientDMField(n));
    }
    return fields;
}

} // namespace

RunInputs CaptureRunInputs(const RecordSet& scenarios, const RecordSet& rations, int record,
                           const FeedlotModel& model, const SimulationRequest& request) {
    RunInputs inputs;
    inputs.record = record;
    inputs.model = model;
    inputs.request = request;
    inputs.scenario = RecordValues(scenarios, record);
    if (rations.recordCount() >= 1) {
        for (const int field : RationFieldsRead(model)) {
            inputs.rationFields.emplace_back(field, rations.valueAt(1, field));
        }
    }
    return inputs;
}

bool InputsDiffer(const RunInputs& inputs, const RecordSet& scenarios, const RecordSet& rations) {
    // Checked before RecordValues reads the record, which may no longer exist.
    if (inputs.record < 1 || inputs.record > scenarios.recordCount() ||
        scenarios.fieldCount() != static_cast<int>(inputs.scenario.size())) {
        return true;
    }
    if (RecordValues(scenarios, inputs.record) != inputs.scenario) {
        return true;
    }
    if (!inputs.rationFields.empty() && rations.recordCount() < 1) {
        return true;
    }
    for (const auto& [field, value] : inputs.rationFields) {
        // The field number is tested first, so a table with fewer fields counts as a difference
        // and is not read past its end.
        if (field >= rations.fieldCount() || rations.valueAt(1, field) != value) {
            return true;
        }
    }
    return false;
}

} // namespace korva
