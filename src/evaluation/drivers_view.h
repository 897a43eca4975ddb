#pragma once
// What the Risk Drivers window, its report and its CSV file show of one simulated scenario: its
// drivers and, once asked for, its affordable purchase price, with the texts all three share.

#include "evaluation/risk_drivers.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korva {

struct ScenarioDriversView {
    ScenarioDrivers drivers;
    // The answer at the chance last asked for; empty until asked, or when the scenario could not
    // be searched, and `affordableProblem` then says why.
    std::optional<AffordablePrice> affordable;
    std::string affordableProblem;
};

// The drivers of every scenario slot that holds a run, in slot order, without prices yet.
std::vector<ScenarioDriversView> CollectDrivers(const Workspace& workspace);

// Gives every view its affordable purchase price at `chancePercent` on its run's draws, or says
// why there is none. `before(i)` is called before view i is searched (a window shows its
// progress there).
void FindAffordablePrices(const Workspace& workspace, std::vector<ScenarioDriversView>& views,
                          double chancePercent,
                          const std::function<void(std::size_t)>& before = {});

// A price's value as the reports and the window write it: two decimals, up to four when it has
// them ("2.65", "0.975", "-3.00").
std::string PriceValueText(double value);

// The affordable purchase price as a short cell text: "1.180" ($/lb) when found, "none" when even
// a price of 0 loses too often, "above 3.000" when the search range ended below it; "" when not
// asked.
std::string AffordablePriceText(const ScenarioDriversView& view);

// A sentence that explains "none", "above ..." or a problem, or that the inputs changed since the
// run; "" when the price was found.
std::string AffordablePriceNote(const ScenarioDriversView& view);

// "Purchase price today: $1.310/lb"; "Purchase price of this run: $1.310/lb" once the scenario's
// inputs changed since its run.
std::string TodaysPriceLine(const ScenarioDriversView& view);

// "Affordable at a 10 % chance of a loss: $1.967/lb (a loss in 9.96 % of the iterations)", with
// "none" or "above $5.000/lb" for the answers that are not a price; "" when not asked.
std::string AffordableLine(const ScenarioDriversView& view);

// The chance as the user reads it back: "10", "12.5".
std::string ChanceText(double chancePercent);

} // namespace korva
