/*
 * Turns each plan outcome into one chart curve, keeping the order of the lines.
 */
#include "chart/plan_curves.h"

#include "data/plans_part.h"

#include <cstddef>

namespace korva {

std::vector<ChartCurve> PlanCurves(const ScenarioPlans& plans) {
    std::vector<ChartCurve> curves;
    for (std::size_t i = 0; i < plans.lines.size(); ++i) {
        const PlanOutcome& line = plans.lines[i];
        const Color colour = i == 0 ? clBlack : ScenarioColours[(i - 1) % 8 + 1];
        curves.push_back(
            {line.roeProfile.data(), PlanName(line.plan.kind), colour, line.finite, line.meanRoe});
    }
    return curves;
}

} // namespace korva
