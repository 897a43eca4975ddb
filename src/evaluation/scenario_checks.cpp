#include "evaluation/scenario_checks.h"

namespace korva {

namespace {

struct BlankTest {
    const char* field;
    const char* name;
};

constexpr BlankTest FeedGrainBlanks[] = {
    {"BPriceH", "Barley Price High"},
    {"BPriceM", "Barley Price Most"},
    {"BPriceL", "Barley Price Low"},
};
constexpr BlankTest CanadianBlanks[] = {
    {"CPriceH", "Canadian Price High"},
    {"CPriceM", "Canadian Price Most"},
    {"CPriceL", "Canadian Price Low"},
};
constexpr BlankTest FuturesBlanks[] = {
    {"FPriceH", "Future Price High"}, {"FPriceM", "Future Price Most"},
    {"FPriceL", "Future Price Low"},  {"BasisH", "Basis High"},
    {"BasisM", "Basis Most"},         {"BasisL", "Basis Low"},
    {"CurrencyH", "Currency High"},   {"CurrencyM", "Currency Most"},
    {"CurrencyL", "Currency Low"},
};

// One triangle: the lowest value must not exceed the most likely one, the highest must not be
// below it.
struct OrderTest {
    const char* low;
    const char* most;
    const char* high;
    const char* lowText;
    const char* highText;
};

constexpr OrderTest OrderTests[] = {
    {"BPriceL", "BPriceM", "BPriceH",
     "Worst Possible Barley Price is greater than Most Likely Barley Price.",
     "Best Possible Barley Price is less than Most Likely Barley Price."},
    {"FPriceL", "FPriceM", "FPriceH",
     "Worst Possible Future Price is greater than Most Likely Future Price.",
     "Best Possible Future Price is less than Most Likely Future Price."},
    {"BasisL", "BasisM", "BasisH", "Worst Possible Basis is greater than Most Likely Basis.",
     "Best Possible Basis is less than Most Likely Basis."},
    {"CurrencyL", "CurrencyM", "CurrencyH",
     "Worst Possible Currency is greater than Most Likely Currency.",
     "Best Possible Currency is less than Most Likely Currency."},
    {"CPriceL", "CPriceM", "CPriceH",
     "Worst Possible Canadian Price is greater than Most Likely Canadian Price.",
     "Best Possible Canadian Price is less than Most Likely Canadian Price."},
};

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
    if (scenarios.state() != RecordSet::State::Browse) {
        scenarios.post();
    }
    if (scenarios.field("OutWtFinish").asDouble() < 1000.0) {
        prompts.showMessage("Warning!", "Out Weight less than 1,000 lbs");
    }
    outcome.canadianMode = scenarios.field("CanadianPrice").asString() == "2";
    outcome.scenario = scenarios.field("SNum").asInteger();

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
    if (!outcome.canadianMode && !(scenarios.field("CurrencyL").asDouble() > 0.0)) {
        prompts.showMessage("Warning", "Invalid data: Lowest Currency must be greater than 0.");
        return outcome;
    }
    outcome.accepted = true;
    return outcome;
}

} // namespace korva
