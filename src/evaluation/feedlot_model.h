#pragma once
// The feedlot economics of one head of cattle, followed through background, pasture and
// finishing and evaluated once per simulation iteration. Everything that does not depend on the
// sampled prices is worked out once per run (BuildFeedlotModel); EvaluateIteration then does
// only the arithmetic that involves the samples, in the order the results are defined by, so a
// run is reproducible to the last bit.

#include "data/record_set.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace korva {

// Pounds per metric tonne, converting $/tonne prices to $/lb.
inline constexpr double PoundsPerTonne = 2204.6;

struct FeedlotStage {
    double days = 0.0;               // D_s
    double loss = 0.0;               // L_s, death loss as a fraction
    double survival = 1.0;           // 1 - L_s
    double chargedShare = 1.0;       // 1 - 0.75 L_s: dying animals carry a quarter of the costs
    double endWeight = 0.0;          // W_s, 0 for a stage without days
    double dryMatterFed = 0.0;       // F_s, lb per head (0 for pasture)
    double otherCosts = 0.0;         // O_s, $ per head
    double processing = 0.0;         // G_s, $ per tonne added to the feed grain price
    int ration = 1;                  // R_s, 1 .. 8 (A .. H)
    std::array<double, 9> percent{}; // the ration's share of ingredient n = 1 .. 8
    double dryMatter = 0.0;          // Z: sum of percent_n * DM_n
};

struct FeedlotModel {
    bool canadianMode = false;
    int scenario = 0;                    // SNum
    double inWeight = 0.0;               // InWt
    double purchaseCost = 0.0;           // P0 = InWt * InPrice
    double saleWeight = 0.0;             // W_out
    double totalDays = 0.0;              // D
    double interest = 0.0;               // i
    double equity = 0.0;                 // e
    double survivalAll = 1.0;            // 1 - (L1 + L2 + L3)
    double survivalLast2 = 1.0;          // 1 - L2 - L3
    std::array<FeedlotStage, 4> stage{}; // 1 background, 2 pasture, 3 finishing
    std::array<double, 9> unitPrice{};   // ingredient n = 2 .. 8 as fed, $ per lb
};

struct ModelOutputs {
    double breakEven = 0.0;  // output 1, $/lb
    double costOfGain = 0.0; // output 2, $/lb
    double profit = 0.0;     // output 3, $/head
    double roi = 0.0;        // output 4, annualized, a fraction
    double roe = 0.0;        // output 5, annualized, percent
};

// The per-stage quantities and their parts for one iteration, for tests and diagnosis.
struct IterationDetail {
    double salePrice = 0.0;
    std::array<double, 4> feedCost{};
    std::array<double, 4> interest{};
    std::array<double, 4> value{};
    double costs = 0.0;         // A
    double interestCosts = 0.0; // B
};

struct ModelBuild {
    std::optional<FeedlotModel> model;
    std::string problem; // when refused: the text of the "Warning" message
};

// Reads the current record of the Scenario table and the Ration table. Refuses (with a message
// naming the cause) a scenario whose numbers would divide by zero or whose ration number names no
// ration of its stage.
ModelBuild BuildFeedlotModel(const RecordSet& scenarios, const RecordSet& rations);

// The selling price of one iteration, C$/lb: futures mode, the futures price (US$/lb, s2)
// converted at the exchange rate (US$ per C$, s4) plus the basis (s3); Canadian-price mode, the
// Canadian price (s2).
inline double SalePrice(const FeedlotModel& m, double s2, double s3, double s4) {
    const double futuresPrice = s2 / s4 + s3;
    return m.canadianMode ? s2 : futuresPrice;
}

// The model for one iteration at a given selling price: feed grain price s1 and the selling
// price in C$/lb. Everything but profit, ROI and ROE is independent of the selling price.
inline ModelOutputs EvaluateAtSalePrice(const FeedlotModel& m, double s1, double salePrice,
                                        IterationDetail* detail = nullptr) {
    // Every choice below is a selection between computed values rather than a branch, so a loop
    // of iterations over arrays runs on vector registers; a value computed and not selected may
    // be infinite or NaN, and is thrown away.

    std::array<double, 4> feedCost{};
    for (std::size_t s : {std::size_t{1}, std::size_t{3}}) {
        const FeedlotStage& st = m.stage[s];
        double sum = 0.0;
        sum += st.percent[1] * ((s1 + st.processing) / PoundsPerTonne);
        for (std::size_t n = 2; n <= 8; ++n) {
            sum += st.percent[n] * m.unitPrice[n];
        }
        const double fed = sum / st.dryMatter * 100.0 * st.dryMatterFed;
        // A stage that feeds nothing costs nothing, whatever its ration holds.
        feedCost[s] = st.dryMatterFed == 0.0 ? 0.0 : fed;
    }

    double costs = 0.0;
    double interestCosts = 0.0;
    std::array<double, 4> value{};
    std::array<double, 4> interest{};
    for (std::size_t s = 1; s <= 3; ++s) {
        const FeedlotStage& st = m.stage[s];
        const double cost = feedCost[s] + st.otherCosts;
        costs += cost / st.survival;
        // The value of the animal entering the stage: the break-even value per lb carried from
        // the last stage with days, or the purchase cost.
        const double fromBackground = value[1] * m.stage[1].endWeight;
        const double fromPasture = value[2] * m.stage[2].endWeight;
        const double afterBackground = m.stage[1].days > 0.0 ? fromBackground : m.purchaseCost;
        const double afterPasture = m.stage[2].days > 0.0 ? fromPasture : afterBackground;
        const double valueIn = s == 1 ? m.purchaseCost : s == 2 ? afterBackground : afterPasture;
        interest[s] = (cost / 2.0 + valueIn) * m.interest * (1.0 - m.equity) / 365.0 * st.days;
        interestCosts += interest[s] / st.survival;
        const double surviving = st.survival * st.endWeight;
        const double valueOut = (st.chargedShare * cost + valueIn + interest[s]) / surviving;
        // Kept when surviving or days is not 0; written as one comparison because the
        // vectoriser takes a choice on one comparison of the run's constants, not on a
        // combination of two (a sum of magnitudes is 0 only when both are).
        const bool kept = std::fabs(surviving) + std::fabs(st.days) != 0.0;
        value[s] = kept ? valueOut : 0.0;
    }

    ModelOutputs out;
    out.breakEven = value[3] > 0.0 ? value[3] : value[2] > 0.0 ? value[2] : value[1];
    const double costOfGain = (costs + interestCosts) / (m.saleWeight - m.inWeight);
    out.costOfGain = m.totalDays == 0.0 ? 0.0 : costOfGain;
    out.profit = (salePrice - out.breakEven) * m.saleWeight;
    const double roi = (interest[1] / m.survivalAll + out.profit + interest[2] / m.survivalLast2 +
                        interest[3] / m.stage[3].survival) /
                       (0.5 * costs + m.purchaseCost) / m.totalDays * 365.0;
    out.roi = m.totalDays == 0.0 ? 0.0 : roi;
    const double roe = ((1.0 - m.equity) / m.equity * (out.roi - m.interest) + out.roi) * 100.0;
    out.roe = m.equity == 0.0 ? 0.0 : roe;

    if (detail != nullptr) {
        detail->salePrice = salePrice;
        detail->feedCost = feedCost;
        detail->interest = interest;
        detail->value = value;
        detail->costs = costs;
        detail->interestCosts = interestCosts;
    }
    return out;
}

// The model for one iteration. feedGrain is variable 1; futures mode: futures price, basis and
// exchange rate are variables 2, 3 and 4; Canadian-price mode: the Canadian price is variable 2.
inline ModelOutputs EvaluateIteration(const FeedlotModel& m, double s1, double s2, double s3,
                                      double s4, IterationDetail* detail = nullptr) {
    return EvaluateAtSalePrice(m, s1, SalePrice(m, s2, s3, s4), detail);
}

} // namespace korva
