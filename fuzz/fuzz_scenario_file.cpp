// libFuzzer target for the scenario data file reader. No byte sequence may crash it, hang it or
// make it allocate without bound; whatever it accepts must survive a save and a second open.
//
// An input whose first byte is odd is taken as a plain (not complemented) body: the target adds
// the header and complements it, so mutations reach the packets directly. Any other input is
// taken as a whole file.

#include "data/byte_io.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> AsFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || (data[0] & 1) == 0)
        return std::vector<std::uint8_t>(data, data + size);
    std::vector<std::uint8_t> file(korva::krv::kHeaderSize, 0);
    // The magic number, least significant byte first, as the file stores it.
    for (std::size_t i = 0; i < 4; ++i)
        file[i] = static_cast<std::uint8_t>(korva::krv::kMagic >> (8 * i));
    file.insert(file.end(), data + 1, data + size);
    korva::TRiskData::InvertBody(file);
    return file;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korva;
    const std::vector<std::uint8_t> file = AsFile(data, size);
    ScenarioFileContent content;
    try {
        content = ReadScenarioFile(file);
    } catch (const FormatError&) {
        return 0;
    }

    const PlanBook plans = content.plans;
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    ApplyScenarioFile(std::move(content), rations, scenarios);
    // Everything the windows show must be showable.
    for (int n = 1; n <= scenarios.recordCount(); ++n) {
        for (int p = 0; p < kScenarioCaptionCount; ++p)
            (void)ScenarioDisplayText(scenarios, n, p);
    }
    for (int f = 0; f < rations.fieldCount(); ++f)
        (void)rations.field(f).displayText();
    for (int r = 0; r < kRationCount; ++r)
        (void)RationTotal(rations, r);

    // Saved and opened again, the tables and the plans come back as they were.
    const std::vector<std::uint8_t> saved = WriteScenarioFile(rations, scenarios, plans);
    RecordSet rations2 = CreateRationTable();
    RecordSet scenarios2 = CreateScenarioTable();
    PlanBook plans2;
    try {
        ScenarioFileContent again = ReadScenarioFile(saved);
        plans2 = again.plans;
        ApplyScenarioFile(std::move(again), rations2, scenarios2);
    } catch (const FormatError&) {
        Check(false);
    }
    Check(plans2 == plans);
    Check(WriteScenarioFile(rations2, scenarios2, plans2) == saved);
    return 0;
}
