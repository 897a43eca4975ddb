// The shipped example files are current (what this version writes) and every scenario in them runs.
#include "data/scenario_file.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "example_scenarios.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>

namespace korva::examples {
// How ctest and a failure show the file, instead of its bytes.
inline void PrintTo(const ExampleFile& file, std::ostream* os) {
    *os << file.name;
}
} // namespace korva::examples

namespace {

// Returns the bytes unchanged, as binary mode rules out newline translation. A file that cannot be
// opened gives an empty vector, which the caller checks for.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExampleFileTest : public ::testing::TestWithParam<korva::examples::ExampleFile> {};

TEST_P(ExampleFileTest, IsWhatThisVersionWrites) {
    const auto& example = GetParam();
    const auto shipped = readFile(std::string(KORVA_EXAMPLES_DIR) + "/" + example.name);
    // Asserted first, so a missing file is not reported as a stale one.
    ASSERT_FALSE(shipped.empty()) << example.name << " is missing; run korva_make_examples";
    EXPECT_EQ(shipped, example.bytes) << example.name << " is stale; run korva_make_examples";
}

TEST_P(ExampleFileTest, EveryScenarioWithAPurchaseDateRuns) {
    const auto& example = GetParam();
    korva::SteadyClock clock;
    korva::Workspace workspace(clock);
    // Reads the generated bytes, not the file on disk, so this test does not depend on the shipped
    // copy.
    korva::ApplyScenarioFile(korva::ReadScenarioFile(example.bytes), workspace.rations(),
                             workspace.scenarios());
    int runs = 0;
    for (int n = 1; n <= workspace.scenarios().recordCount(); ++n) {
        // Records without a purchase date are passed over. The count after the loop keeps this
        // from hiding a file in which nothing runs.
        if (workspace.scenarios().fieldAt(n, "InDate").isNull()) {
            continue;
        }
        workspace.scenarios().setRecNo(n);
        korva::CollectingPrompts prompts;
        korva::PlainProgressDisplay status;
        ASSERT_TRUE(korva::RunSimulation(workspace, prompts, status, {10000, 20261215u}))
            << example.name << " scenario " << n;
        const double breakEven = workspace.scenarios().fieldAt(n, "BreakEven").asDouble();
        // A wide range of plausible results rather than exact figures, so small changes to an
        // example do not break the test.
        EXPECT_GT(breakEven, 0.2) << example.name << " scenario " << n;
        EXPECT_LT(breakEven, 2.0) << example.name << " scenario " << n;
        ++runs;
    }
    EXPECT_EQ(runs, 4) << example.name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleFileTest,
                         ::testing::ValuesIn(korva::examples::ExampleFiles()),
                         [](const auto& info) {
                             // Cuts at the first dot and turns hyphens into underscores, since
                             // gtest accepts only letters, digits and underscores: "a-b.x" becomes
                             // "a_b". Without a dot, find returns npos and substr keeps the whole
                             // name.
                             std::string name =
                                 info.param.name.substr(0, info.param.name.find('.'));
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
