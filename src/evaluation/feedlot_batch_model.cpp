#include "evaluation/feedlot_batch_model.h"

namespace korva {

void FeedlotBatchModel::Evaluate(const IterationBatch& batch) const {
    // A local copy that no output pointer can alias, so the loop keeps the constants in
    // registers.
    const FeedlotModel model = model_;
    const double* feedGrain = batch.samples[1];
    const double* second = batch.samples[2];
    const double* basis = model.canadianMode ? nullptr : batch.samples[3];
    const double* exchange = model.canadianMode ? nullptr : batch.samples[4];
    double* breakEven = batch.outputs[BreakEvenOutput];
    double* costOfGain = batch.outputs[CostOfGainOutput];
    double* profit = batch.outputs[ProfitOutput];
    double* roi = batch.outputs[RoiOutput];
    double* roe = batch.outputs[RoeOutput];
    for (int k = 0; k < batch.count; ++k) {
        const ModelOutputs out = EvaluateIteration(
            model, feedGrain[k], second[k], basis ? basis[k] : 0.0, exchange ? exchange[k] : 1.0);
        breakEven[k] = out.breakEven;
        costOfGain[k] = out.costOfGain;
        profit[k] = out.profit;
        roi[k] = out.roi;
        roe[k] = out.roe;
    }
}

} // namespace korva
