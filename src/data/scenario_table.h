#pragma once
// The Scenario table: six records of 63 fields, one per investment scenario, keyed and ordered by
// SNum (record n is scenario n). The main grid and the input summary report address fields by
// position, the simulation run and the data file by name.

#include "data/format_settings.h"
#include "data/record_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

constexpr int kScenarioFieldCount = 63;
constexpr int kScenarioCount = 6;
constexpr int kScenarioCaptionCount = 52; // positions 0-51 carry captions

namespace scenario {
// Field positions, named as the fields.
enum Field : int {
    SNum,
    Description,
    InDate,
    InWt,
    InPrice,
    DOFBkg,
    DOFPasture,
    DOFFinish,
    DMBkg,
    DMFinish,
    ADGBkg,
    ADGPasture,
    ADGFinish,
    DLBkg,
    DLPasture,
    DLFinish,
    OutDateBkg,
    OutDatePasture,
    OutDateFinish,
    OutWtBkg,
    OutWtPasture,
    OutWtFinish,
    BPriceH,
    BPriceM,
    BPriceL,
    FPriceH,
    FPriceM,
    FPriceL,
    BasisH,
    BasisM,
    BasisL,
    CurrencyH,
    CurrencyM,
    CurrencyL,
    CPriceH,
    CPriceM,
    CPriceL,
    InterestRate,
    Equity,
    BkgYardage,
    FinishYardage,
    BkgBedding,
    FinishBedding,
    BkgMedical,
    FinishMedical,
    BkgProcessing,
    FinishProcessing,
    PastureRent,
    PastureFreight,
    PastureMedical,
    BkgRat,
    FinishRat,
    CanadianPrice,
    BreakEven,
    COG,
    Profit,
    ROI,
    ROE,
    SDROE,
    X1,
    X2,
    X3,
    X4,
};
} // namespace scenario

// The 63 field definitions in order.
const std::vector<FieldDef>& ScenarioFieldDefs();

// A new Scenario table with its initial content (scenarios 1-4 filled in, 5 and 6 only SNum).
RecordSet CreateScenarioTable(const FormatSettings& settings = {});

// Group caption ("Days on Feed", "(lb)", or "") and item caption of positions 0-51.
struct ScenarioCaption {
    std::string_view group;
    std::string_view item;
};
ScenarioCaption ScenarioCaptionAt(int position); // throws std::out_of_range outside 0-51

// Position `position`'s captions read as one name, as a screen reader says the row of the main
// grid: the group's caption (carried down the rows of its group), the item, and the group's unit
// at the end: "Average Daily Gain Finishing (lb)", "Purchase Weight (lb)", "Interest Rate (%)".
// Throws std::out_of_range outside 0-51.
std::string ScenarioRowName(int position);

// The display pattern of a double field at a position: "0;#;#", "0.0000;;#" or "0.00;#;#".
std::string_view ScenarioDisplayFormat(int position);

// The text of field `position` of record `record` (1-based) for the main grid and the input
// summary report: doubles through their display format with the price-mode rule, other fields as
// text (dates in the table's short date format), null as "".
std::string ScenarioDisplayText(const RecordSet& scenarios, int record, int position);

// The texts currently shown for the inputs of the stage ends.
struct StageInputs {
    std::string inDate;
    std::string inWt;
    std::string dofBkg, dofPasture, dofFinish;
    std::string adgBkg, adgPasture, adgFinish;
};

// The derived texts; nullopt means "leave the field as it is".
struct StageEnds {
    std::optional<std::string> outDateBkg, outDatePasture, outDateFinish;
    std::optional<std::string> outWtBkg, outWtPasture, outWtFinish;
    bool operator==(const StageEnds&) const = default;
};

// Stage end dates and weights from the shown texts. A purchase date that is not a date throws
// ConversionError ("'x' is not a valid date"); numbers that are not numbers count as 0.
StageEnds DeriveStageEnds(const StageInputs& inputs, const FormatSettings& settings);

// The inputs of the current record as its fields' texts.
StageInputs StageInputsOf(const RecordSet& scenarios);
// Writes the derived texts into the current record (entering edit state).
void ApplyStageEnds(RecordSet& scenarios, const StageEnds& ends);

// Copies fields 1-62 of scenario `source` into scenario `target`, which stays in edit state.
void CopyScenario(RecordSet& scenarios, int source, int target);
// Empties fields 1-62 of scenario n (the price mode too); the record stays in edit state.
void ClearScenario(RecordSet& scenarios, int n);
// Empties every scenario, sets its price mode to "1" and posts it.
void ClearAllScenarios(RecordSet& scenarios);

} // namespace korva
