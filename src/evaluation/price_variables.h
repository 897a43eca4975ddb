#pragma once
// The uncertain prices of a scenario, which the engine samples as its variables, in the
// engine's order: the feed grain first, then the futures price, the basis and the exchange rate
// in futures mode, or the Canadian price in Canadian mode. A batch's samples number them from 1
// (samples[1] the feed grain); a request's `variables` and a result's from 0.

#include "data/scenario_table.h"

#include <array>
#include <span>

namespace korva {

struct PriceVariable {
    const char* name; // as the risk drivers show it
    const char* stem; // the fields' name without its L, M or H
    scenario::Field lowest;
    scenario::Field mostLikely;
    scenario::Field highest;
};

inline constexpr std::array<PriceVariable, 4> kFuturesPriceVariables{{
    {"Barley Price", "BPrice", scenario::BPriceL, scenario::BPriceM, scenario::BPriceH},
    {"Future Price", "FPrice", scenario::FPriceL, scenario::FPriceM, scenario::FPriceH},
    {"Basis", "Basis", scenario::BasisL, scenario::BasisM, scenario::BasisH},
    {"Currency", "Currency", scenario::CurrencyL, scenario::CurrencyM, scenario::CurrencyH},
}};
inline constexpr std::array<PriceVariable, 2> kCanadianPriceVariables{{
    {"Barley Price", "BPrice", scenario::BPriceL, scenario::BPriceM, scenario::BPriceH},
    {"Canadian Price", "CPrice", scenario::CPriceL, scenario::CPriceM, scenario::CPriceH},
}};

inline constexpr std::span<const PriceVariable> PriceVariablesOf(bool canadianMode) {
    if (canadianMode)
        return kCanadianPriceVariables;
    return kFuturesPriceVariables;
}

// Where a batch's samples hold each price (1-based). The selling price is the futures price or
// the Canadian price; the basis and the exchange rate exist in futures mode only.
inline constexpr int kFeedGrainSample = 1;
inline constexpr int kSellingPriceSample = 2;
inline constexpr int kBasisSample = 3;
inline constexpr int kExchangeRateSample = 4;

} // namespace korva
