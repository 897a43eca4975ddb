#pragma once
// Marketing plans as the user sets them: for each scenario, how much of the sale is priced ahead
// and how (a futures hedge or a put option floor on the futures price, a forward contract or a
// price insurance floor on the Canadian price), with the plan's price and its cost. The plans
// are inputs like the scenario's prices: they are kept with the scenario data file, and the
// evaluation layer works out what each does to the scenario's run.

#include "data/scenario_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korva {

// The numbers are stored in the scenario data file: never renumber them.
enum class PlanKind : int {
    None = 0,    // the run as simulated, nothing priced ahead
    Hedge = 1,   // futures mode: sell futures at `price` (US$/lb), commission `cost` (US$/lb)
    Put = 2,     // futures mode: buy puts with strike `price` (US$/lb), premium `cost` (US$/lb)
    Forward = 3, // Canadian mode: sell at `price` (C$/lb); `cost` is not used and stays 0
    Floor = 4,   // Canadian mode: insure a floor `price` (C$/lb) for a premium `cost` (C$/lb)
};
inline constexpr int kPlanKindCount = 4; // Hedge .. Floor

// What sets the kinds apart besides their arithmetic, in one place.
struct PlanKindFacts {
    const char* name;      // "Futures hedge"; "Unhedged run" for None
    const char* key;       // "hedge": the word of the command line and of its JSON output
    const char* priceName; // "futures price sold", "strike price", ...
    const char* costName;  // "commission", "premium"; "" for a plan that has no cost
    bool canadianMode;     // on the Canadian price (C$), else on the futures price (US$)
    const char*
        priceWord;     // how a line of its parameters leads to the price: " at ", " with strike "
    const char* usage; // its form on the command line: "hedge:H:F0[:C]"
};
inline constexpr std::array<PlanKindFacts, kPlanKindCount + 1> kPlanKinds{{
    {"Unhedged run", "none", "", "", false, "", ""},
    {"Futures hedge", "hedge", "futures price sold", "commission", false, " at ", "hedge:H:F0[:C]"},
    {"Put option floor", "put", "strike price", "premium", false, " with strike ", "put:H:K:P"},
    {"Forward contract", "forward", "contract price", "", true, " at ", "forward:H:P0"},
    {"Price insurance floor", "floor", "floor price", "premium", true, " with floor ",
     "floor:H:K:P"},
}};

constexpr const PlanKindFacts& FactsOf(PlanKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kPlanKinds[index < kPlanKinds.size() ? index : 0];
}
constexpr const char* PlanName(PlanKind kind) {
    return FactsOf(kind).name;
}
constexpr const char* PlanKindKey(PlanKind kind) {
    return FactsOf(kind).key;
}
constexpr const char* PlanPriceName(PlanKind kind) {
    return FactsOf(kind).priceName;
}
constexpr const char* PlanCostName(PlanKind kind) {
    return FactsOf(kind).costName;
}
// A forward contract fixes the price outright: it has no premium or commission.
constexpr bool PlanHasCost(PlanKind kind) {
    return FactsOf(kind).costName[0] != '\0';
}

struct MarketingPlan {
    PlanKind kind = PlanKind::None;
    double sharePercent = 0.0; // h: the share of the sale covered, 0 .. 100
    double price = 0.0;        // F0, K or P0
    double cost = 0.0;         // c or p

    friend bool operator==(const MarketingPlan&, const MarketingPlan&) = default;
};

// The plans the user has set, per scenario 1 .. 6 and kind. A plan not set here takes its
// defaults from the scenario's run.
class PlanBook {
public:
    // The plan of that scenario and kind, when one was set.
    const MarketingPlan* find(int scenario, PlanKind kind) const;
    // Keeps `plan` for `scenario`, replacing one of the same kind; nothing for a scenario outside
    // 1 .. 6 or a plan of kind None.
    void set(int scenario, const MarketingPlan& plan);
    void clear() { *this = PlanBook(); }
    // A scenario's plans go with its inputs: copying a scenario gives the target the source's
    // plans (none where the source has none), and clearing one leaves it no plan, since a plan's
    // prices belong to the scenario they were set for. Nothing for a scenario outside 1 .. 6.
    void copyScenario(int source, int target);
    void clearScenario(int scenario);
    bool empty() const;
    // (scenario, plan) in scenario order, then kind order.
    std::vector<std::pair<int, MarketingPlan>> entries() const;

    friend bool operator==(const PlanBook&, const PlanBook&) = default;

private:
    std::array<std::array<std::optional<MarketingPlan>, kPlanKindCount + 1>, kScenarioCount + 1>
        plans_{};
};

// Why a plan's numbers cannot be used, naming the parameter ("The share covered by the futures
// hedge must be a number from 0 to 100."); "" when they can.
std::string PlanParameterProblem(const MarketingPlan& plan);

// "futures hedge": a plan's name inside a sentence.
std::string PlanNameInText(PlanKind kind);

} // namespace korva
