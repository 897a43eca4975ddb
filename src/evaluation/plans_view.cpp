/*
 * Builds the display texts for plans: the run line, a plan's parameters, the table's captions and
 * figures, and a sentence that joins the last two. Captions and figures are separate arrays
 * matched by position, the first figure belonging to the third caption, so both must change
 * together. Only the figures follow the user's separators; the other numbers are formatted without
 * them.
 */
#include "evaluation/plans_view.h"

#include "data/number_format.h"
#include "data/plans_part.h"
#include "evaluation/run_inputs.h"

#include <cmath>

namespace korva {

namespace {

std::string Dollars(const char* currency, double value) {
    return std::string(currency) + FormatFloat("0.0000", value) + "/lb";
}

std::string Share(double percent) {
    return FormatGeneral(percent) + " %";
}

} // namespace

std::string PlansRunLine(const ScenarioPlans& plans) {
    return "Seed " + std::to_string(plans.seed) + ", " + FormatFloat("#,##0", plans.iterations) +
           " iterations";
}

const char* PlanCurrency(PlanKind kind) {
    return FactsOf(kind).canadianMode ? "C$" : "US$";
}

std::string PlanParametersText(const MarketingPlan& plan) {
    if (plan.kind == PlanKind::None)
        return {};
    const PlanKindFacts& facts = FactsOf(plan.kind);
    const char* currency = PlanCurrency(plan.kind);
    // No blanks are added around the price word, so it has to bring its own on both sides.
    std::string text = Share(plan.sharePercent) + facts.priceWord + Dollars(currency, plan.price);
    if (PlanHasCost(plan.kind))
        text += std::string(", ") + facts.costName + " " + Dollars(currency, plan.cost);
    return text;
}

std::array<std::string, kPlanFigureCount> PlanFigureTexts(const PlanOutcome& line,
                                                          const FormatSettings& format) {
    const auto number = [&](const char* pattern, double value, const char* suffix) {
        // The line's flag turns all six figures into "-", a single NaN or infinity only its own,
        // and the dash takes no suffix.
        if (!line.finite || !std::isfinite(value)) {
            return std::string("-");
        }
        return FormatFloat(pattern, value, format.decimalSeparator, format.thousandSeparator) +
               suffix;
    };
    // One text more than kPlanFigureCount does not compile, but one too few leaves an empty text
    // at the end without an error.
    return {number("$#,##0.00", line.meanProfit, ""), number("#,##0.00", line.meanRoe, "%"),
            number("#,##0.00", line.sdRoe, "%"),
            // The analysis window's own patterns for its three answers.
            number("#,##0.00%", line.breakEvenFailurePercent, ""),
            number("#,##0.00%", line.belowPercent, ""),
            number("#,###0.00%", line.roeAtProbability, "")};
}

std::array<std::string, kPlanColumnCount> PlanColumnCaptions(const PlanQuestions& questions) {
    return {"Plan",
            "Parameters",
            "Mean profit ($/head)",
            "Mean ROE",
            "SD of ROE",
            "Chance of failing to break even",
            "Chance of ROE below " + FormatGeneral(questions.below) + " %",
            "ROE at " + FormatGeneral(questions.probability) + " % probability"};
}

std::string PlanLineReading(const PlanOutcome& line, const PlanQuestions& questions,
                            const FormatSettings& format) {
    const auto captions = PlanColumnCaptions(questions);
    const auto texts = PlanFigureTexts(line, format);
    std::string said = std::string(PlanName(line.plan.kind)) + ":";
    // The offset of 2 skips the Plan and Parameters captions: figure 0 goes with caption 2, the
    // mean profit, and figure 5 with caption 7, the ROE at the asked probability.
    for (std::size_t f = 0; f < texts.size(); ++f)
        said += (f == 0 ? " " : ", ") + captions[f + 2] + " " + texts[f];
    return said;
}

} // namespace korva
