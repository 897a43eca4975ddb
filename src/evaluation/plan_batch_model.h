#pragma once
// The feedlot model with a marketing plan as the engine's batch model. A plan changes only the
// selling price of each iteration, from the iteration's own draws; break-even, cost of gain and
// every cost stay the run's, and profit, ROI and ROE follow from the new price by the model's own
// formulas. With a plan of kind None, or a share of 0, every output is the plain model's to the
// last bit.

#include "data/marketing_plan.h"
#include "evaluation/feedlot_model.h"
#include "risk/simulation_result.h"

#include <algorithm>

namespace korva {

// The plan model has the plain model's five outputs.
inline constexpr int PlanModelOutputCount = 5;

// The selling price S' (C$/lb) under `plan` for an iteration whose plain selling price is `sale`
// (C$/lb), with the iteration's futures price F (US$/lb) and exchange rate X (US$ per C$) in
// futures mode, or its Canadian price C (C$/lb, passed as `futures`) in Canadian mode. The
// premium or commission is paid at sale and acts on the price per lb, as the plan covers the
// same weight the revenue does.
inline double PlannedSalePrice(const MarketingPlan& plan, double sale, double futures,
                               double exchange) {
    const double h = plan.sharePercent / 100.0;
    switch (plan.kind) {
    case PlanKind::Hedge:
        return sale + h * (plan.price - futures - plan.cost) / exchange;
    case PlanKind::Put:
        return sale + h * (std::max(plan.price - futures, 0.0) - plan.cost) / exchange;
    case PlanKind::Forward:
        return (1.0 - h) * futures + h * plan.price;
    case PlanKind::Floor:
        return sale + h * (std::max(plan.price - futures, 0.0) - plan.cost);
    case PlanKind::None:
        break;
    }
    return sale;
}

class PlanBatchModel : public BatchModel {
public:
    PlanBatchModel(const FeedlotModel& model, const MarketingPlan& plan)
        : model_(model), plan_(plan) {}

    // Variables and outputs as the plain model's.
    void Evaluate(const IterationBatch& batch) const override;

private:
    FeedlotModel model_;
    MarketingPlan plan_;
};

} // namespace korva
