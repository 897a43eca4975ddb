#pragma once
// Hand-made risk drivers of a scenario in futures-price mode and one in Canadian-price mode, with
// round numbers, for the tests of the window, the report and the CSV file.

#include "evaluation/drivers_view.h"

#include <limits>

namespace korva::test {

inline ScenarioDrivers FuturesDrivers(int scenario = 1) {
    ScenarioDrivers d;
    d.scenario = scenario;
    d.description = "Steers, spring";
    d.seed = 4242u;
    d.iterations = 10000;
    d.meanRoe = 12.5;
    d.purchasePrice = 1.25;
    d.prices = {
        {"Barley Price", "BPrice", {2.0, 2.65, 4.0}, 18.25, 4.75},
        {"Future Price", "FPrice", {80.0, 90.0, 100.0}, -20.5, 44.125},
        {"Basis", "Basis", {-6.0, -3.0, 0.0}, 9.0, 16.0},
        {"Currency", "Currency", {0.85, 0.9, 0.95}, 14.0, 11.0},
    };
    return d;
}

inline ScenarioDrivers CanadianDrivers(int scenario = 3) {
    ScenarioDrivers d;
    d.scenario = scenario;
    d.description = "=Heifers, \"fall\"";
    d.seed = 7u;
    d.iterations = 2000;
    d.meanRoe = -4.0;
    d.purchasePrice = 1.1;
    d.prices = {
        {"Barley Price", "BPrice", {2.0, 2.65, 4.0}, -1.0, -7.5},
        {"Canadian Price",
         "CPrice",
         {0.95, 0.97, 1.02},
         -30.0,
         std::numeric_limits<double>::quiet_NaN()},
    };
    return d;
}

inline AffordablePrice Affordable(AffordableOutcome outcome, double price, double chance = 10.0) {
    AffordablePrice a;
    a.outcome = outcome;
    a.chancePercent = chance;
    a.price = price;
    a.searchHigh = 5.0;
    a.lossShare = outcome == AffordableOutcome::None ? 0.25 : 0.0995;
    return a;
}

} // namespace korva::test
