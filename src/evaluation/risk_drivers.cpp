#include "evaluation/risk_drivers.h"

#include "data/number_format.h"
#include "data/scenario_table.h"
#include "evaluation/feedlot_batch_model.h"
#include "evaluation/price_variables.h"
#include "ports/clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <variant>

namespace korva {

namespace {

// The search runs over whole thousandths of a dollar per lb.
constexpr double StepsPerDollar = 1000.0;

// A count of thousandths as $/lb: the double nearest to the decimal price.
double Dollars(long long thousandths) {
    return static_cast<double>(thousandths) / StepsPerDollar;
}

// The first top of the search range, in thousandths: $5/lb is far above any feeder price, and
// today's price is taken when it is higher.
constexpr long long FirstTop = 5000;
// Doublings of the top before the search gives up: $5/lb grows to $320/lb at most.
constexpr int TopDoublings = 6;

double MeanOrNaN(std::int64_t count, double mean) {
    return count > 0 ? mean : std::numeric_limits<double>::quiet_NaN();
}

// Full runs of the prepared scenario at trial purchase prices (in thousandths of $/lb), each
// giving the number of its iterations with a loss.
class LossCounter {
public:
    LossCounter(const PreparedRun& run, int threads) : run_(run), request_(run.request) {
        request_.threads = threads;
        // Only the count of losses matters here.
        request_.profiles = false;
    }

    std::int64_t Losses(long long thousandths) {
        FeedlotModel model = run_.model;
        // The purchase cost is the only part of the model the purchase price enters: it is the
        // value of the animal entering the first stage, the base of the interest and of the
        // return on investment.
        model.purchaseCost = model.inWeight * Dollars(thousandths);
        TRiskSimulation engine(clock_);
        const SimulationResult result = engine.Simulate(request_, FeedlotBatchModel(model));
        return result.negativeCountA;
    }

    int iterations() const { return request_.iterations; }

private:
    const PreparedRun& run_;
    SimulationRequest request_;
    SteadyClock clock_;
};

} // namespace

std::optional<ScenarioDrivers> DriversOfScenario(const Workspace& workspace, int scenario) {
    if (scenario < 1 || scenario > workspace.results().count()) {
        return std::nullopt;
    }
    const SimulationResult& result = workspace.results().slot(scenario);
    const std::size_t variables = result.variables.size();
    if (result.iterations == 0 || result.tenths.size() != variables + 1 ||
        (variables != kFuturesPriceVariables.size() &&
         variables != kCanadianPriceVariables.size())) {
        return std::nullopt;
    }
    ScenarioDrivers drivers;
    drivers.scenario = scenario;
    // The description and the price of the run, not what the record says since.
    if (const RunInputs* inputs = workspace.runInputs(scenario)) {
        // Stored as the table keeps them: the description a string or null, the price a double.
        const FieldValue& description = inputs->scenario.at(scenario::Description);
        const FieldValue& price = inputs->scenario.at(scenario::InPrice);
        const auto* text = std::get_if<std::string>(&description);
        const auto* dollars = std::get_if<double>(&price);
        drivers.description = text != nullptr ? *text : std::string();
        drivers.purchasePrice = dollars != nullptr ? *dollars : 0.0;
        drivers.inputsChanged = workspace.inputsChangedSinceRun(scenario);
    } else if (const RecordSet& scenarios = workspace.scenarios();
               scenario <= scenarios.recordCount()) {
        const ConstField description = scenarios.fieldAt(scenario, scenario::Description);
        drivers.description = description.isNull() ? std::string() : description.asString();
        drivers.purchasePrice = scenarios.fieldAt(scenario, scenario::InPrice).asDouble();
    }
    drivers.seed = result.seed;
    drivers.iterations = result.iterations;
    drivers.meanRoe = result.meanB;
    const auto names = PriceVariablesOf(variables == kCanadianPriceVariables.size());
    for (std::size_t v = 1; v <= variables; ++v) {
        const TenthMeans& tenth = result.tenths[v];
        PriceDriver price;
        price.name = names[v - 1].name;
        price.stem = names[v - 1].stem;
        price.range = result.variables[v - 1];
        price.roeLowTenth = MeanOrNaN(tenth.lowCount, tenth.lowMeanB);
        price.roeHighTenth = MeanOrNaN(tenth.highCount, tenth.highMeanB);
        drivers.prices.push_back(price);
    }
    return drivers;
}

AffordablePrice FindAffordablePurchasePrice(const PreparedRun& run, double chancePercent,
                                            int threads) {
    LossCounter counter(run, threads);
    const double iterations = counter.iterations();
    // A count rather than a share, so a chance that is an exact share of the iterations is met
    // exactly: 1000 losses in 10000 iterations are 10 %.
    auto affordable = [&](std::int64_t losses) {
        return static_cast<double>(losses) * 100.0 <= chancePercent * iterations;
    };
    auto share = [&](std::int64_t losses) { return static_cast<double>(losses) / iterations; };

    AffordablePrice answer;
    answer.chancePercent = chancePercent;
    const std::int64_t atZero = counter.Losses(0);
    if (!affordable(atZero)) {
        answer.outcome = AffordableOutcome::None;
        answer.lossShare = share(atZero);
        return answer;
    }

    // Grow the top until the loss share passes the chance there.
    const double today =
        run.model.inWeight != 0.0 ? run.model.purchaseCost / run.model.inWeight : 0.0;
    long long high = FirstTop;
    if (std::isfinite(today) && today * StepsPerDollar > static_cast<double>(FirstTop)) {
        high = static_cast<long long>(std::ceil(std::min(today * StepsPerDollar, 1e12)));
    }
    std::int64_t atHigh = counter.Losses(high);
    for (int d = 0; d < TopDoublings && affordable(atHigh); ++d) {
        high *= 2;
        atHigh = counter.Losses(high);
    }
    answer.searchHigh = Dollars(high);
    if (affordable(atHigh)) {
        answer.outcome = AffordableOutcome::NotBracketed;
        answer.price = answer.searchHigh;
        answer.lossShare = share(atHigh);
        return answer;
    }

    // Bisection: `low` is affordable, `high` is not.
    long long low = 0;
    std::int64_t atLow = atZero;
    while (high - low > 1) {
        const long long middle = low + (high - low) / 2;
        const std::int64_t losses = counter.Losses(middle);
        if (affordable(losses)) {
            low = middle;
            atLow = losses;
        } else {
            high = middle;
        }
    }
    answer.outcome = AffordableOutcome::Found;
    answer.price = Dollars(low);
    answer.lossShare = share(atLow);
    return answer;
}

std::optional<double> ParseChanceOfLoss(std::string_view text, const FormatSettings& format) {
    const std::optional<double> chance = ParseDouble(text, format.decimalSeparator);
    if (!chance || !(*chance >= 0.0 && *chance <= 100.0)) {
        return std::nullopt;
    }
    return chance;
}

AffordableAnswer AffordablePriceOfScenario(const Workspace& workspace, int scenario,
                                           double chancePercent, int threads) {
    AffordableAnswer answer;
    if (!(chancePercent >= 0.0 && chancePercent <= 100.0)) {
        answer.problem = "The chance of a loss must be a number from 0 to 100.";
        return answer;
    }
    if (scenario < 1 || scenario > workspace.results().count() ||
        scenario > workspace.scenarios().recordCount()) {
        answer.problem = "Scenario number must be 1 to " +
                         std::to_string(std::min(workspace.results().count(),
                                                 workspace.scenarios().recordCount())) +
                         ".";
        return answer;
    }
    const SimulationResult& last = workspace.results().slot(scenario);
    const RunInputs* inputs = workspace.runInputs(scenario);
    if (last.iterations == 0 || inputs == nullptr) {
        answer.problem = "Scenario " + std::to_string(scenario) + " has not been simulated.";
        return answer;
    }
    if (workspace.inputsChangedSinceRun(scenario)) {
        answer.problem = kInputsChangedNote;
        return answer;
    }
    PreparedRun run;
    run.record = inputs->record;
    run.scenario = scenario;
    run.model = inputs->model;
    run.request = inputs->request;
    run.request.threads = threads;
    try {
        answer.price = FindAffordablePurchasePrice(run, chancePercent, threads);
    } catch (const std::bad_alloc&) {
        answer.problem =
            "Not enough memory for " + std::to_string(last.iterations) + " iterations.";
    } catch (const std::exception& error) {
        answer.problem = error.what();
    }
    return answer;
}

} // namespace korva
