/*
 * Flattens the plan outcomes of the scenarios into one CSV text: a header row, then a row for each
 * line, in the order the scenarios and their lines come in. The header and the row are two
 * separate lists of 21 cells that match by position alone, so a column has to be added, moved or
 * dropped in both. A cell that does not apply is left empty, not omitted, which keeps the later
 * columns in place. With no scenarios the result is the header alone.
 */
#include "evaluation/plans_csv.h"

#include "data/number_format.h"
#include "data/plans_part.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/plans_view.h"

#include <cmath>

namespace korva {

namespace {

// "" for a value that is not a number, or for every figure of a line that gave none.
std::string Number(double value, const char* pattern, bool finite = true) {
    // The flag can blank a value that is itself finite. It defaults to true, so a call that leaves
    // it out blanks the cell only for a NaN or an infinity.
    return finite && std::isfinite(value) ? FormatFloat(pattern, value) : std::string();
}

} // namespace

std::string MarketingPlansCsv(const std::vector<ScenarioPlans>& plans) {
    std::string out;
    AppendCsvRow(out, {"Scenario",
                       "Description",
                       "Seed",
                       "Iterations",
                       "Plan",
                       "Kind",
                       "Share Covered (%)",
                       "Price ($/lb)",
                       "Premium or Commission ($/lb)",
                       "Currency",
                       "Mean Profit ($/head)",
                       "SD of Profit ($/head)",
                       "Mean ROE (%)",
                       "SD of ROE (%)",
                       "Chance of Profit Below $0/head (%)",
                       "Chance of Failing to Break Even (%)",
                       "ROE Level (%)",
                       "Chance of ROE Below Level (%)",
                       "Probability (%)",
                       "ROE at Probability (%)",
                       "Inputs Changed Since Run"});
    for (const ScenarioPlans& scenario : plans) {
        for (const PlanOutcome& line : scenario.lines) {
            const MarketingPlan& plan = line.plan;
            // The unhedged run keeps its row with these cells empty; without the test PlanCurrency
            // would still name one of its two currencies there. The cost cell also needs a kind
            // that has a cost, so that "no cost" is told apart from a cost of 0.
            const bool planned = plan.kind != PlanKind::None;
            const bool finite = line.finite;
            AppendCsvRow(
                out, {std::to_string(scenario.scenario),
                      CsvField(scenario.description, true),
                      std::to_string(scenario.seed),
                      std::to_string(scenario.iterations),
                      CsvField(PlanName(plan.kind)),
                      PlanKindKey(plan.kind),
                      planned ? FormatGeneral(plan.sharePercent) : std::string(),
                      planned ? FormatGeneral(plan.price) : std::string(),
                      planned && PlanHasCost(plan.kind) ? FormatGeneral(plan.cost) : std::string(),
                      planned ? PlanCurrency(plan.kind) : "",
                      Number(line.meanProfit, "0.00", finite),
                      Number(line.sdProfit, "0.00", finite),
                      Number(line.meanRoe, "0.00", finite),
                      Number(line.sdRoe, "0.00", finite),
                      Number(line.lossPercent, "0.00"),
                      Number(line.breakEvenFailurePercent, "0.00", finite),
                      FormatGeneral(scenario.questions.below),
                      Number(line.belowPercent, "0.00"),
                      FormatGeneral(scenario.questions.probability),
                      Number(line.roeAtProbability, "0.00", finite),
                      scenario.inputsChanged ? "yes" : ""});
        }
    }
    return out;
}

} // namespace korva
