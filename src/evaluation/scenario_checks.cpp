/*
 * Decides whether the current scenario record may be simulated, and names one reason when it may
 * not. CheckScenario posts a pending edit, then looks for blanks, then for misordered
 * low/most/high triples, then at the lowest exchange rate, and stops at the first of these stages
 * that fails. The constant tables list the fields and texts for the first two stages; the helpers
 * that walk them only read the record and return a text, empty when nothing is wrong.
 */
#include "evaluation/scenario_checks.h"

#include "data/scenario_table.h"

namespace korva {

namespace {

struct BlankTest {
    scenario::Field field;
    const char* name;
};

// Row order sets which blank is named: with both BPriceH and BPriceL null, "Barley Price Low" is
// reported.
constexpr BlankTest FeedGrainBlanks[] = {
    {scenario::BPriceH, "Barley Price High"},
    {scenario::BPriceM, "Barley Price Most"},
    {scenario::BPriceL, "Barley Price Low"},
};
constexpr BlankTest CanadianBlanks[] = {
    {scenario::CPriceH, "Canadian Price High"},
    {scenario::CPriceM, "Canadian Price Most"},
    {scenario::CPriceL, "Canadian Price Low"},
};
constexpr BlankTest FuturesBlanks[] = {
    {scenario::FPriceH, "Future Price High"}, {scenario::FPriceM, "Future Price Most"},
    {scenario::FPriceL, "Future Price Low"},  {scenario::BasisH, "Basis High"},
    {scenario::BasisM, "Basis Most"},         {scenario::BasisL, "Basis Low"},
    {scenario::CurrencyH, "Currency High"},   {scenario::CurrencyM, "Currency Most"},
    {scenario::CurrencyL, "Currency Low"},
};

// One triangle: the lowest value must not exceed the most likely one, the highest must not be
// below it.
struct OrderTest {
    scenario::Field low;
    scenario::Field most;
    scenario::Field high;
    const char* lowText;
    const char* highText;
};

// Rows further down win when several triples fail, so moving a row changes which message the user
// sees.
constexpr OrderTest OrderTests[] = {
    {scenario::BPriceL, scenario::BPriceM, scenario::BPriceH,
     "Worst Possible Barley Price is greater than Most Likely Barley Price.",
     "Best Possible Barley Price is less than Most Likely Barley Price."},
    {scenario::FPriceL, scenario::FPriceM, scenario::FPriceH,
     "Worst Possible Future Price is greater than Most Likely Future Price.",
     "Best Possible Future Price is less than Most Likely Future Price."},
    {scenario::BasisL, scenario::BasisM, scenario::BasisH,
     "Worst Possible Basis is greater than Most Likely Basis.",
     "Best Possible Basis is less than Most Likely Basis."},
    {scenario::CurrencyL, scenario::CurrencyM, scenario::CurrencyH,
     "Worst Possible Currency is greater than Most Likely Currency.",
     "Best Possible Currency is less than Most Likely Currency."},
    {scenario::CPriceL, scenario::CPriceM, scenario::CPriceH,
     "Worst Possible Canadian Price is greater than Most Likely Canadian Price.",
     "Best Possible Canadian Price is less than Most Likely Canadian Price."},
};

// Leaves `name` untouched when no field is null, so a blank found in an earlier table survives the
// next call.
template <std::size_t N>
void FindBlanks(const RecordSet& scenarios, const BlankTest (&tests)[N], std::string& name) {
    for (const BlankTest& test : tests) {
        if (scenarios.field(test.field).isNull()) {
            name = test.name; // the last blank in this order is the one reported
        }
    }
}

} // namespace

std::string BlankValueName(const RecordSet& scenarios, bool canadianMode) {
    std::string name;
    FindBlanks(scenarios, FeedGrainBlanks, name);
    if (canadianMode) {
        FindBlanks(scenarios, CanadianBlanks, name);
    } else {
        // The mode's own table comes second, so its blanks take precedence over a blank barley
        // price.
        FindBlanks(scenarios, FuturesBlanks, name);
    }
    return name;
}

std::string TriangleOrderProblem(const RecordSet& scenarios) {
    // Every triangle is tested in both modes; the last failing test is the one reported.
    std::string problem;
    for (const OrderTest& test : OrderTests) {
        const double low = scenarios.field(test.low).asDouble();
        const double most = scenarios.field(test.most).asDouble();
        const double high = scenarios.field(test.high).asDouble();
        // Equal values pass, so 5, 5, 5 is accepted; with 5, 4, 3 both tests fail and the text for
        // the high value remains.
        if (low > most) {
            problem = test.lowText;
        }
        if (high < most) {
            problem = test.highText;
        }
    }
    return problem;
}

CheckOutcome CheckScenario(RecordSet& scenarios, UserPrompts& prompts) {
    CheckOutcome outcome;
    // Comes before every check, so a pending edit is posted even when the scenario is then
    // refused.
    if (scenarios.state() != RecordSet::State::Browse) {
        scenarios.post();
    }
    // This one only warns: at 999 the message appears and the checks go on, so a refusal message
    // may still follow.
    if (scenarios.field(scenario::OutWtFinish).asDouble() < 1000.0) {
        prompts.showMessage("Warning!", "Out Weight less than 1,000 lbs");
    }
    outcome.canadianMode = scenarios.field(scenario::CanadianPrice).asString() == "2";
    // Taken over without a range test; CheckAndReadInputs compares it with the result slots and
    // analysis columns.
    outcome.scenario = scenarios.field(scenario::SNum).asInteger();

    const std::string blank = BlankValueName(scenarios, outcome.canadianMode);
    if (!blank.empty()) {
        prompts.showMessage("Warning", "Blank value: " + blank);
        return outcome;
    }
    const std::string problem = TriangleOrderProblem(scenarios);
    if (!problem.empty()) {
        prompts.showMessage("Warning", "Invalid data: " + problem);
        return outcome;
    }
    // The futures price is converted with the exchange rate, which must never reach 0.
    if (!outcome.canadianMode && !(scenarios.field(scenario::CurrencyL).asDouble() > 0.0)) {
        prompts.showMessage("Warning", "Invalid data: Lowest Currency must be greater than 0.");
        return outcome;
    }
    // In futures mode the order test has already passed here, so a lowest rate above 0 puts the
    // most likely and highest rates above 0 too.
    outcome.accepted = true;
    return outcome;
}

} // namespace korva
