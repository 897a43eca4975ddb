#pragma once
// The texts the Marketing Plans window, its report, its CSV file and the command line share for
// a scenario's plans, so that all of them say the same thing the same way.

#include "data/format_settings.h"
#include "evaluation/marketing_plans.h"

#include <array>
#include <string>

namespace korva {

// "Seed 4242, 10,000 iterations": the draws every line of the scenario shares.
std::string PlansRunLine(const ScenarioPlans& plans);

// The currency a plan's prices are in: "US$" for the futures plans, "C$" for the Canadian ones.
const char* PlanCurrency(PlanKind kind);

// A plan's parameters in one line: "50 % at US$1.0200/lb, commission US$0.0000/lb",
// "75 % with strike US$0.9800/lb, premium US$0.0200/lb", "40 % at C$1.3500/lb",
// "100 % with floor C$1.2500/lb, premium C$0.0200/lb"; "" for the unhedged run.
std::string PlanParametersText(const MarketingPlan& plan);

// The figures of a line, in the order of PlanColumnCaptions from its third column on; numbers
// in the user's format: "$380.58", "12.34%", "3.45%"; "-" for figures of a run that gave no
// number. The last three are the analysis window's answers, formatted as it shows them.
inline constexpr int kPlanFigureCount = 6;
std::array<std::string, kPlanFigureCount> PlanFigureTexts(const PlanOutcome& line,
                                                          const FormatSettings& format);

// The captions of the table's columns: "Plan", "Parameters", "Mean profit ($/head)", "Mean ROE",
// "SD of ROE", "Chance of failing to break even", "Chance of ROE below 20 %", "ROE at 10 %
// probability" (the levels as the questions ask them).
inline constexpr int kPlanColumnCount = 2 + kPlanFigureCount;
std::array<std::string, kPlanColumnCount> PlanColumnCaptions(const PlanQuestions& questions);

// A line read aloud in one sentence: "Futures hedge: Mean profit ($/head) $400.00, Mean ROE
// 221.11%, ..." — each figure after its caption.
std::string PlanLineReading(const PlanOutcome& line, const PlanQuestions& questions,
                            const FormatSettings& format);

} // namespace korva
