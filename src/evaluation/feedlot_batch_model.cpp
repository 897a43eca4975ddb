#include "evaluation/feedlot_batch_model.h"

#include "evaluation/price_variables.h"
#include "risk/vector_versions.h"

namespace korva {

namespace {

// The model over arrays. The model is a copy and the arrays are marked as not overlapping (the
// inputs may share one array: they are only read), so the compiler keeps the constants in
// registers and runs the loop on vector registers without checking the arrays against each other.
template <bool CanadianMode>
KORVA_VECTOR_BODY void EvaluateLoop(const FeedlotModel& model, int count,
                                    const double* __restrict feedGrain,
                                    const double* __restrict second, const double* __restrict basis,
                                    const double* __restrict exchange, double* __restrict breakEven,
                                    double* __restrict costOfGain, double* __restrict profit,
                                    double* __restrict roi, double* __restrict roe) {
    FeedlotModel m = model;
    m.canadianMode = CanadianMode; // a constant, not a per-iteration choice the vectoriser refuses
    for (int k = 0; k < count; ++k) {
        const ModelOutputs out =
            EvaluateIteration(m, feedGrain[k], second[k], basis[k], exchange[k]);
        breakEven[k] = out.breakEven;
        costOfGain[k] = out.costOfGain;
        profit[k] = out.profit;
        roi[k] = out.roi;
        roe[k] = out.roe;
    }
}

KORVA_VECTOR_TEMPLATE_VERSIONS(
    (template <bool CanadianMode>), (<CanadianMode>), void, EvaluateArrays, EvaluateLoop,
    (const FeedlotModel& model, int count, const double* __restrict feedGrain,
     const double* __restrict second, const double* __restrict basis,
     const double* __restrict exchange, double* __restrict breakEven, double* __restrict costOfGain,
     double* __restrict profit, double* __restrict roi, double* __restrict roe),
    (model, count, feedGrain, second, basis, exchange, breakEven, costOfGain, profit, roi, roe))

} // namespace

void FeedlotBatchModel::Evaluate(const IterationBatch& batch) const {
    const double* second = batch.samples[kSellingPriceSample];
    // The Canadian price mode has two variables and its model reads only the second; any array
    // stands in for the futures mode's basis and exchange rate.
    const double* basis = model_.canadianMode ? second : batch.samples[kBasisSample];
    const double* exchange = model_.canadianMode ? second : batch.samples[kExchangeRateSample];
    const auto evaluate = model_.canadianMode ? EvaluateArrays<true> : EvaluateArrays<false>;
    evaluate(model_, batch.count, batch.samples[kFeedGrainSample], second, basis, exchange,
             batch.outputs[BreakEvenOutput], batch.outputs[CostOfGainOutput],
             batch.outputs[ProfitOutput], batch.outputs[RoiOutput], batch.outputs[RoeOutput]);
}

} // namespace korva
