#pragma once
// The feedlot model as the engine's batch model: the five outputs of every iteration of a batch
// from its sampled prices.

#include "evaluation/feedlot_model.h"
#include "risk/simulation_result.h"

namespace korva {

// Output numbers of the model in the engine's results.
enum ModelOutput : int {
    BreakEvenOutput = 1, // $/lb
    CostOfGainOutput,    // $/lb
    ProfitOutput,        // $/head
    RoiOutput,           // a fraction per year
    RoeOutput,           // percent per year
};
inline constexpr int ModelOutputCount = 5;

class FeedlotBatchModel : public BatchModel {
public:
    explicit FeedlotBatchModel(const FeedlotModel& model) : model_(model) {}

    // Variables: feed grain, then futures price, basis and exchange rate (futures mode) or the
    // Canadian price.
    void Evaluate(const IterationBatch& batch) const override;

private:
    FeedlotModel model_;
};

} // namespace korva
