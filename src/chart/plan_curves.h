#pragma once
// The curves of a scenario's marketing plans for the ROE chart: the unhedged run in black, then
// each plan in the colours of scenarios 1 and 2, named as the plans are. The window and the
// report draw the same chart from these.

#include "chart/sim_chart.h"
#include "evaluation/marketing_plans.h"

#include <vector>

namespace korva {

// The curves point into `plans`, which must outlive them.
std::vector<ChartCurve> PlanCurves(const ScenarioPlans& plans);

} // namespace korva
