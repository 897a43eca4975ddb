/*
 * Writes the drivers of each scenario as CSV rows, one for each of its prices, so a scenario
 * without prices leaves no row. The header and the row are separate lists of 16 cells matched by
 * position and must change together.
 */
#include "evaluation/risk_drivers_csv.h"

#include "data/number_format.h"
#include "evaluation/analysis_csv.h"

#include <cmath>

namespace korva {

namespace {

// Rounded as shown, so the file agrees with the window; "" for a value that is not a number.
std::string Number(double value, const char* pattern = "0.00##") {
    // A tenth into which no iteration fell has a NaN mean and so gets an empty cell, not a 0 that
    // would read as a result. The default pattern keeps two to four decimals: 1.5 gives 1.50 and
    // 1.23456 gives 1.2346.
    return std::isfinite(value) ? FormatFloat(pattern, value) : std::string();
}

} // namespace

std::string RiskDriversCsv(const std::vector<ScenarioDriversView>& views) {
    std::string out;
    AppendCsvRow(out, {"Scenario", "Description", "Seed", "Iterations", "Mean ROE (%)", "Price",
                       "Field", "Lowest", "Most Likely", "Highest",
                       CsvField("Mean ROE, price in lowest tenth (%)"),
                       CsvField("Mean ROE, price in highest tenth (%)"), "Purchase Price ($/lb)",
                       "Chance of a Loss (%)", "Affordable Purchase Price ($/lb)",
                       "Inputs Changed Since Run"});
    for (const ScenarioDriversView& view : views) {
        const ScenarioDrivers& d = view.drivers;
        // Tested first because a view may come without an affordable price; its chance cell is
        // then empty.
        const std::string chance =
            view.affordable ? ChanceText(view.affordable->chancePercent) : std::string();
        for (const PriceDriver& price : d.prices) {
            AppendCsvRow(out, {std::to_string(d.scenario), CsvField(d.description, true),
                               std::to_string(d.seed), std::to_string(d.iterations),
                               Number(d.meanRoe), CsvField(price.name), price.stem,
                               Number(price.range.low), Number(price.range.mostLikely),
                               Number(price.range.high), Number(price.roeLowTenth),
                               Number(price.roeHighTenth), Number(d.purchasePrice, "0.000"), chance,
                               CsvField(AffordablePriceText(view)), d.inputsChanged ? "yes" : ""});
        }
    }
    return out;
}

} // namespace korva
