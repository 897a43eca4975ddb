/*
 * Keeps at most one plan per scenario and kind, and words the problem when a plan's numbers cannot
 * be used. Slots are indexed directly by scenario and kind number, so row 0 and column 0 stay
 * empty and each access checks its indices first. entries() reads through find(), and empty()
 * through entries(). set() stores numbers unchecked; PlanParameterProblem is a separate call.
 */
#include "data/marketing_plan.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace korva {

namespace {

// Kind None is 0 and fails here, so find() gives null for it and set() drops it.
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
    // Points into the book itself, so a later change to that slot shows through or ends the plan
    // pointed at.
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

std::string PlanNameInText(PlanKind kind) {
    std::string text = PlanName(kind);
    // Plain ASCII arithmetic, so the C locale plays no part.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

std::string PlanParameterProblem(const MarketingPlan& plan) {
    const std::string name = PlanNameInText(plan.kind);
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(plan.sharePercent >= 0.0 && plan.sharePercent <= 100.0)) {
        return "The share covered by the " + name + " must be a number from 0 to 100.";
    }
    if (!(std::isfinite(plan.price) && plan.price >= 0.0)) {
        return "The " + std::string(PlanPriceName(plan.kind)) + " of the " + name +
               " must be a number of at least 0.";
    }
    // Kind None has no cost name either, so its cost must be 0 too.
    if (!PlanHasCost(plan.kind)) {
        if (plan.cost != 0.0) {
            return "A " + name + " has no premium or commission.";
        }
    } else if (!(std::isfinite(plan.cost) && plan.cost >= 0.0)) {
        return "The " + std::string(PlanCostName(plan.kind)) + " of the " + name +
               " must be a number of at least 0.";
    }
    return {};
}

} // namespace korva
