#include "data/marketing_plan.h"

#include <cstddef>

namespace korva {

namespace {

bool InRange(int scenario, PlanKind kind) {
    const int k = static_cast<int>(kind);
    return scenario >= 1 && scenario <= kScenarioCount && k >= 1 && k <= kPlanKindCount;
}

} // namespace

const MarketingPlan* PlanBook::find(int scenario, PlanKind kind) const {
    if (!InRange(scenario, kind)) {
        return nullptr;
    }
    const auto& plan = plans_[static_cast<std::size_t>(scenario)][static_cast<std::size_t>(kind)];
    return plan ? &*plan : nullptr;
}

void PlanBook::set(int scenario, const MarketingPlan& plan) {
    if (InRange(scenario, plan.kind)) {
        plans_[static_cast<std::size_t>(scenario)][static_cast<std::size_t>(plan.kind)] = plan;
    }
}

void PlanBook::copyScenario(int source, int target) {
    if (source < 1 || source > kScenarioCount || target < 1 || target > kScenarioCount) {
        return;
    }
    plans_[static_cast<std::size_t>(target)] = plans_[static_cast<std::size_t>(source)];
}

void PlanBook::clearScenario(int scenario) {
    if (scenario >= 1 && scenario <= kScenarioCount) {
        plans_[static_cast<std::size_t>(scenario)] = {};
    }
}

bool PlanBook::empty() const {
    return entries().empty();
}

std::vector<std::pair<int, MarketingPlan>> PlanBook::entries() const {
    std::vector<std::pair<int, MarketingPlan>> all;
    for (int s = 1; s <= kScenarioCount; ++s) {
        for (int k = 1; k <= kPlanKindCount; ++k) {
            if (const MarketingPlan* plan = find(s, static_cast<PlanKind>(k))) {
                all.emplace_back(s, *plan);
            }
        }
    }
    return all;
}

} // namespace korva
