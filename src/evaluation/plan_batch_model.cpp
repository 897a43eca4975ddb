/*
 * Runs the feedlot model over a batch of draws with a marketing plan applied to the selling price.
 * Evaluate picks the arrays for the price mode and asks LoopOf for the loop built for that mode
 * and plan kind. The loop then takes each draw through SalePrice, PlannedSalePrice and
 * EvaluateAtSalePrice and writes five results per iteration.
 */
#include "evaluation/plan_batch_model.h"

#include "evaluation/feedlot_batch_model.h"
#include "evaluation/price_variables.h"
#include "risk/vector_versions.h"

namespace korva {

namespace {

// As the plain model's loop (feedlot_batch_model.cpp), with the plan's price between the draw
// and the model; the plan's kind and the price mode are constants of the loop, so it stays on
// vector registers.
template <bool CanadianMode, PlanKind Kind>
KORVA_VECTOR_BODY void EvaluateLoop(const FeedlotModel& model, const MarketingPlan& plan, int count,
                                    const double* __restrict feedGrain,
                                    const double* __restrict second, const double* __restrict basis,
                                    const double* __restrict exchange, double* __restrict breakEven,
                                    double* __restrict costOfGain, double* __restrict profit,
                                    double* __restrict roi, double* __restrict roe) {
    // Local copies whose mode and kind are overwritten by the template arguments, so the tests on
    // them inside the price functions are on known values. The arguments win over the fields, so
    // the caller has to pick the instance that matches.
    FeedlotModel m = model;
    m.canadianMode = CanadianMode;
    MarketingPlan p = plan;
    p.kind = Kind;
    for (int k = 0; k < count; ++k) {
        const double sale = SalePrice(m, second[k], basis[k], exchange[k]);
        // The plan sees the unplanned price and also the raw draws. Break-even and cost of gain do
        // not depend on the selling price, so on the same draws a plan moves only profit, ROI and
        // ROE.
        const double planned = PlannedSalePrice(p, sale, second[k], exchange[k]);
        const ModelOutputs out = EvaluateAtSalePrice(m, feedGrain[k], planned);
        breakEven[k] = out.breakEven;
        costOfGain[k] = out.costOfGain;
        profit[k] = out.profit;
        roi[k] = out.roi;
        roe[k] = out.roe;
    }
}

// The parameter list and the argument list must stay in the order of EvaluateLoop: the arrays
// share one type, so a swapped pair would still compile.
KORVA_VECTOR_TEMPLATE_VERSIONS((template <bool CanadianMode, PlanKind Kind>),
                               (<CanadianMode, Kind>), void, EvaluateArrays, EvaluateLoop,
                               (const FeedlotModel& model, const MarketingPlan& plan, int count,
                                const double* __restrict feedGrain, const double* __restrict second,
                                const double* __restrict basis, const double* __restrict exchange,
                                double* __restrict breakEven, double* __restrict costOfGain,
                                double* __restrict profit, double* __restrict roi,
                                double* __restrict roe),
                               (model, plan, count, feedGrain, second, basis, exchange, breakEven,
                                costOfGain, profit, roi, roe))

using ArrayLoop = decltype(&EvaluateArrays<false, PlanKind::None>);

// Turns the run-time kind into a compile-time one. The instances share one signature, so a single
// pointer type holds them all; None leaves the switch and gets the final return.
template <bool CanadianMode> ArrayLoop LoopOf(PlanKind kind) {
    switch (kind) {
    case PlanKind::Hedge:
        return EvaluateArrays<CanadianMode, PlanKind::Hedge>;
    case PlanKind::Put:
        return EvaluateArrays<CanadianMode, PlanKind::Put>;
    case PlanKind::Forward:
        return EvaluateArrays<CanadianMode, PlanKind::Forward>;
    case PlanKind::Floor:
        return EvaluateArrays<CanadianMode, PlanKind::Floor>;
    case PlanKind::None:
        break;
    }
    return EvaluateArrays<CanadianMode, PlanKind::None>;
}

} // namespace

void PlanBatchModel::Evaluate(const IterationBatch& batch) const {
    const double* second = batch.samples[kSellingPriceSample];
    // The Canadian price mode has two variables; any array stands in for the futures mode's
    // basis and exchange rate, which its prices never read.
    const double* basis = model_.canadianMode ? second : batch.samples[kBasisSample];
    // SalePrice computes the futures price in both modes and then selects, so these pointers must
    // be readable for the whole batch even in Canadian mode. Sharing one array among __restrict
    // pointers is allowed here because the loop only reads through them.
    const double* exchange = model_.canadianMode ? second : batch.samples[kExchangeRateSample];
    // Chosen once per batch, which keeps the decision out of the iterations.
    const ArrayLoop loop =
        model_.canadianMode ? LoopOf<true>(plan_.kind) : LoopOf<false>(plan_.kind);
    // The output arrays must not overlap each other or the samples, as the loop's __restrict
    // parameters promise.
    loop(model_, plan_, batch.count, batch.samples[kFeedGrainSample], second, basis, exchange,
         batch.outputs[BreakEvenOutput], batch.outputs[CostOfGainOutput],
         batch.outputs[ProfitOutput], batch.outputs[RoiOutput], batch.outputs[RoeOutput]);
}

} // namespace korva
