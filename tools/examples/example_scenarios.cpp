#include "example_scenarios.h"

#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"

namespace korva::examples {
namespace {

struct CanadianScenario {
    int record;
    const char* description;
    double low, mostLikely, high; // direct Canadian selling price, $/lb
};

// Canadian prices in line with the futures route of the same scenarios (futures 1.09 US$/lb at
// 0.90 US$ per C$ plus a 0.15 basis is about 1.36 $/lb); lighter cattle fetch more per pound.
constexpr CanadianScenario kCanadian[] = {
    {1, "Calves, Canadian price", 1.22, 1.36, 1.48},
    {2, "Calves, weaker market", 1.10, 1.25, 1.35},
    {3, "Backgrounded feeders", 1.25, 1.40, 1.55},
    {4, "Calves, 50% equity", 1.22, 1.36, 1.48},
};

void setCanadianPrices(RecordSet& scenarios) {
    for (const CanadianScenario& s : kCanadian) {
        scenarios.setRecNo(s.record);
        scenarios.field("Description").setString(s.description);
        scenarios.field("CanadianPrice").setString("2");
        scenarios.field("CPriceL").setDouble(s.low);
        scenarios.field("CPriceM").setDouble(s.mostLikely);
        scenarios.field("CPriceH").setDouble(s.high);
        scenarios.post();
    }
    scenarios.first();
}

} // namespace

std::vector<ExampleFile> ExampleFiles() {
    std::vector<ExampleFile> files;
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    files.push_back({"default-scenarios.krv", WriteScenarioFile(rations, scenarios)});
    setCanadianPrices(scenarios);
    files.push_back({"canadian-price.krv", WriteScenarioFile(rations, scenarios)});
    return files;
}

} // namespace korva::examples
