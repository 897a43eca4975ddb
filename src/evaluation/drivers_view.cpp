/*
 * Turns one scenario's drivers and affordable price into display texts, reading the view and
 * changing nothing. The price functions tell apart "not asked or not searchable", where the
 * optional is empty, from the three outcomes of a search, and must stay in step when an outcome is
 * added.
 */
#include "evaluation/drivers_view.h"

#include "data/number_format.h"

namespace korva {

std::string PriceValueText(double value) {
    return FormatFloat("#,##0.00##", value);
}

std::string ChanceText(double chancePercent) {
    return FormatGeneral(chancePercent);
}

std::string AffordablePriceText(const ScenarioDriversView& view) {
    if (!view.affordable) {
        return {};
    }
    const AffordablePrice& price = *view.affordable;
    switch (price.outcome) {
    case AffordableOutcome::Found:
        return FormatFloat("0.000", price.price);
    case AffordableOutcome::None:
        return "none";
    case AffordableOutcome::NotBracketed:
        // No price is known here, only that it lies beyond the end of the search, so that end is
        // shown.
        return "above " + FormatFloat("0.000", price.searchHigh);
    }
    return {};
}

std::string TodaysPriceLine(const ScenarioDriversView& view) {
    // Once the scenario has changed, the run's price is no longer today's.
    const char* start =
        view.drivers.inputsChanged ? "Purchase price of this run: $" : "Purchase price today: $";
    return start + FormatFloat("0.000", view.drivers.purchasePrice) + "/lb";
}

std::string AffordableLine(const ScenarioDriversView& view) {
    if (!view.affordable) {
        return {};
    }
    const AffordablePrice& price = *view.affordable;
    const std::string start =
        "Affordable at a " + ChanceText(price.chancePercent) + " % chance of a loss: ";
    switch (price.outcome) {
    case AffordableOutcome::Found:
        // The price text is taken from AffordablePriceText so that both show the same digits.
        // lossShare is a fraction: 0.0996 is written as 9.96 %.
        return start + "$" + AffordablePriceText(view) + "/lb (a loss in " +
               FormatFloat("0.00", 100.0 * price.lossShare) + " % of the iterations)";
    case AffordableOutcome::None:
        return start + "none";
    case AffordableOutcome::NotBracketed:
        return start + "above $" + FormatFloat("0.000", price.searchHigh) + "/lb";
    }
    return {};
}

std::string AffordablePriceNote(const ScenarioDriversView& view) {
    // Tested first, so the note about changed inputs replaces any explanation of the price, even
    // when a price was found.
    if (view.drivers.inputsChanged) {
        return kInputsChangedNote;
    }
    if (!view.affordable) {
        // Still empty when no price has been asked for, so the note is then empty too.
        return view.affordableProblem;
    }
    const AffordablePrice& price = *view.affordable;
    const std::string chance = ChanceText(price.chancePercent) + " %";
    switch (price.outcome) {
    case AffordableOutcome::Found:
        return {};
    case AffordableOutcome::None:
        return "Even at a purchase price of 0 this scenario loses money in more than " + chance +
               " of the iterations.";
    case AffordableOutcome::NotBracketed:
        return "Losses stay at or below " + chance + " of the iterations up to $" +
               FormatFloat("0.000", price.searchHigh) + "/lb, the top of the searched range.";
    }
    return {};
}

} // namespace korva
