#pragma once
// What drives a scenario's risk, read from its last run, and the highest purchase price it can
// afford at a chosen chance of a loss.
//
// A price drives the risk as far as the return on equity moves with it: for each uncertain price
// of the scenario's mode the mean ROE over the iterations in which the price's probability level
// (the value its triangle's quantile was taken at) was below 0.1, the lowest tenth of its range,
// and over those in which it was 0.9 or more. A tornado chart draws one bar per price between
// the two means, around the scenario's mean ROE.
//
// The affordable purchase price is the highest purchase price ($/lb, to 0.001) at which the share
// of iterations with a loss (profit per head below 0) is at most the chance; every evaluation of
// the search runs on the seed and iteration count of the scenario's last run, so the draws are the
// same for every price and the loss share grows with the price.

#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "risk/simulation_result.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

struct PriceDriver {
    std::string name;      // "Barley Price", "Future Price", "Basis", "Currency", "Canadian Price"
    std::string stem;      // the field stem: BPrice, FPrice, Basis, Currency, CPrice
    TriangleCorners range; // lowest, most likely, highest as entered
    // Mean ROE in percent (as the analysis table's ROE) over the iterations in the price's lowest
    // and highest tenth; NaN when no iteration fell there.
    double roeLowTenth = std::numeric_limits<double>::quiet_NaN();
    double roeHighTenth = std::numeric_limits<double>::quiet_NaN();
};

enum class AffordableOutcome {
    Found,        // `price` holds the answer
    None,         // even a purchase price of 0 loses more often than the chance
    NotBracketed, // the loss share stays at or below the chance up to `searchHigh`
};

struct AffordablePrice {
    AffordableOutcome outcome = AffordableOutcome::None;
    double chancePercent = 10.0; // P, 0 .. 100
    double price = 0.0;          // $/lb, a multiple of 0.001 (Found)
    double lossShare = 0.0;      // the share of losing iterations at `price`, 0 .. 1
    double searchHigh = 0.0;     // the top of the searched range, $/lb
};

struct ScenarioDrivers {
    int scenario = 0; // 1 .. 6
    std::string description;
    std::uint32_t seed = 0; // the seed of the run the drivers come from
    int iterations = 0;
    double meanRoe = 0.0;       // percent
    double purchasePrice = 0.0; // the InPrice the run was made with, $/lb
    // The scenario changed since the run: everything here is the run's, and nothing is computed
    // from the newer inputs.
    bool inputsChanged = false;
    std::vector<PriceDriver> prices; // feed grain first, then the mode's other prices in order
};

// The drivers of a scenario whose slot holds a run; nothing for an empty slot.
std::optional<ScenarioDrivers> DriversOfScenario(const Workspace& workspace, int scenario);

// The highest affordable purchase price of a prepared run (model and request with its seed and
// iteration count) at a chance of `chancePercent` (0 .. 100). The search runs over whole
// thousandths from $0 to a top of $5/lb (or today's price, when higher) that doubles up to six
// times; every trial is a full engine run. For a valid run it throws only when memory runs out
// (std::bad_alloc), as the engine does.
AffordablePrice FindAffordablePurchasePrice(const PreparedRun& run, double chancePercent,
                                            int threads = 0);

// The chance of a loss as the user types it (the Risk Drivers window), in percent: a number in
// the user's format from 0 to 100. Anything else gives nothing.
std::optional<double> ParseChanceOfLoss(std::string_view text, const FormatSettings& format);

// The affordable purchase price of scenario `scenario` (1 .. 6) on the draws of its last run: the
// model and request the run was made with, as the workspace keeps them beside its result. Reading
// it changes nothing, not even the current record. No price when the slot holds no run or the
// inputs changed since that run (the answer would be of inputs the scenario no longer has);
// `problem` then says why.
struct AffordableAnswer {
    std::optional<AffordablePrice> price;
    std::string problem;
};
AffordableAnswer AffordablePriceOfScenario(const Workspace& workspace, int scenario,
                                           double chancePercent, int threads = 0);

} // namespace korva
