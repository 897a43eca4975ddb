#include "data/ration_table.h"
#include "data/scenario_table.h"
#include "evaluation/feedlot_batch_model.h"
#include "evaluation/feedlot_model.h"
#include "support/same_bits.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace korva {
namespace {

using test::SameBits;

struct BatchCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> fields; // set on default scenario 1
};

// The batch form runs on vector registers (and on wider ones where the processor has them);
// each of its outputs must be the bits that the model gives one iteration at a time, in every
// shape of scenario whose choices the batch form makes as selections.
TEST(FeedlotBatchModel, EveryOutputHasTheBitsOfTheOneIterationModel) {
    const BatchCase cases[] = {
        {"futures mode", {}},
        {"Canadian price mode", {{"CanadianPrice", "2"}}},
        {"no background stage", {{"DOFBkg", "0"}}},
        {"no pasture stage", {{"DOFPasture", "0"}}},
        {"finishing only", {{"DOFBkg", "0"}, {"DOFPasture", "0"}}},
        {"no equity", {{"Equity", "0"}}},
    };
    // An odd count, so the loop's vector part and its one-at-a-time rest both run.
    constexpr int Count = 37;
    std::array<std::vector<double>, 5> samples;
    for (int k = 0; k < Count; ++k) {
        samples[1].push_back(2.0 + 0.05 * k);         // feed grain
        samples[2].push_back(0.9 + 0.01 * (k % 11));  // futures or Canadian price
        samples[3].push_back(-0.1 + 0.02 * (k % 13)); // basis
        samples[4].push_back(0.7 + 0.015 * (k % 7));  // exchange rate
    }
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordSet scenarios = CreateScenarioTable();
        const RecordSet rations = CreateRationTable();
        scenarios.setRecNo(1);
        for (const auto& [field, text] : c.fields) {
            scenarios.field(field).setString(text);
        }
        scenarios.post();
        const ModelBuild build = BuildFeedlotModel(scenarios, rations);
        ASSERT_TRUE(build.model.has_value()) << build.problem;
        const FeedlotModel& model = *build.model;

        std::array<std::vector<double>, ModelOutputCount + 1> outputs;
        IterationBatch batch;
        batch.count = Count;
        const int variables = model.canadianMode ? 2 : 4;
        for (int v = 1; v <= variables; ++v) {
            batch.samples[static_cast<std::size_t>(v)] =
                samples[static_cast<std::size_t>(v)].data();
        }
        for (int o = 1; o <= ModelOutputCount; ++o) {
            outputs[static_cast<std::size_t>(o)].assign(Count, -1.0);
            batch.outputs[static_cast<std::size_t>(o)] =
                outputs[static_cast<std::size_t>(o)].data();
        }
        FeedlotBatchModel(model).Evaluate(batch);

        for (std::size_t k = 0; k < Count; ++k) {
            const ModelOutputs one =
                model.canadianMode
                    ? EvaluateIteration(model, samples[1][k], samples[2][k], 0.0, 1.0)
                    : EvaluateIteration(model, samples[1][k], samples[2][k], samples[3][k],
                                        samples[4][k]);
            EXPECT_TRUE(SameBits(outputs[BreakEvenOutput][k], one.breakEven)) << k;
            EXPECT_TRUE(SameBits(outputs[CostOfGainOutput][k], one.costOfGain)) << k;
            EXPECT_TRUE(SameBits(outputs[ProfitOutput][k], one.profit)) << k;
            EXPECT_TRUE(SameBits(outputs[RoiOutput][k], one.roi)) << k;
            EXPECT_TRUE(SameBits(outputs[RoeOutput][k], one.roe)) << k;
        }
    }
}

} // namespace
} // namespace korva
