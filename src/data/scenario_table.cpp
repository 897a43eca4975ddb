/*
 * Builds the table of cattle feeding scenarios, supplies its captions and display texts, and
 * derives stage end dates and weights. Field positions tie the parts together: the enum, the field
 * definitions, the caption array and the format ranges all rely on one order. Stage ends flow from
 * StageInputsOf through DeriveStageEnds, which works on texts alone, to ApplyStageEnds, which
 * writes into the current record. Copying, clearing and applying go through the table's current
 * record, so the cursor must stand on the right scenario first; of these functions only
 * ClearAllScenarios posts its changes.
 */
#include "data/scenario_table.h"

#include "data/number_format.h"
#include "data/spoken_caption.h"

#include <array>
#include <stdexcept>

namespace korva {
namespace {

FieldDef Int(const char* name) {
    return {name, FieldType::Integer, 0, {}};
}
FieldDef Dbl(const char* name) {
    return {name, FieldType::Double, 0, {}};
}
FieldDef Date(const char* name) {
    return {name, FieldType::Date, 0, {}};
}
// Only text fields carry a width; the three helpers above pass 0 in its place.
FieldDef Str(const char* name, int width) {
    return {name, FieldType::String, width, {}};
}

// The index is the field position, so entry 5 captions DOFBkg and entry 51 FinishRat. Inserting a
// field before position 52 means inserting a caption here too. A group starting with "(" is a unit
// and any other non-empty group is a title; ScenarioRowName depends on that difference.
constexpr std::array<ScenarioCaption, kScenarioCaptionCount> kCaptions{{
    {"", "Scenario #"},
    {"", "Description"},
    {"", "In Date"},
    {"(lb)", "Purchase Weight"},
    {"($/lb)", "Purchase Price"},
    {"Days on Feed", "Background"},
    {"", "Pasture"},
    {"", "Finishing"},
    {"DM Conversion", "Background"},
    {"", "Finishing"},
    {"Average Daily Gain", "Background"},
    {"(lb)", "Pasture"},
    {"", "Finishing"},
    {"Death Loss", "Background"},
    {"(%)", "Pasture"},
    {"", "Finishing"},
    {"End Date", "Background"},
    {"", "Pasture"},
    {"", "Finishing"},
    {"End Weight", "Background"},
    {"(lb)", "Pasture"},
    {"", "Finishing"},
    {"Feed Grain Price", "Highest"},
    {"($/Tonne)", "Most Likely"},
    {"", "Lowest"},
    {"Cattle Futures", "Highest"},
    {"(us$/lb)", "Most Likely"},
    {"", "Lowest"},
    {"Cattle Basis", "Strongest"},
    {"($/lb)", "Most Likely"},
    {"", "Weakest"},
    {"Currency", "Highest"},
    {"(us$/c$)", "Most Likely"},
    {"", "Lowest"},
    {"Canadian Price", "Highest"},
    {"($/lb)", "Most Likely"},
    {"", "Lowest"},
    {"", "Interest Rate(%)"},
    {"", "Equity(%)"},
    {"Yardage", "Background"},
    {"($/hd/day)", "Finishing"},
    {"Bedding", "Background"},
    {"($/hd)", "Finishing"},
    {"Medical", "Background"},
    {"($/hd)", "Finishing"},
    {"Grain Processing", "Background"},
    {"($/Tonne)", "Finishing"},
    {"Rent ($/hd/mo)", "Pasture"},
    {"Freight ($/hd)", "Pasture"},
    {"Medical ($/hd)", "Pasture"},
    {"Rations", "Background"},
    {"", "Finishing"},
}};

// The values of scenarios 1-4 that differ between them; everything else is shared.
struct InitialScenario {
    const char* description;
    double inWt, inPrice;
    // When false, the pasture and finishing inputs stay unset and the finishing results repeat the
    // background ones.
    bool threeStages; // scenario 3 has background only
    double fPriceH, fPriceM, fPriceL;
    double basisH, basisM, basisL;
    double interestRate, equity;
};

// Columns follow the struct: description, weight, price, stages, futures high/middle/low, basis
// high/middle/low, interest rate and equity in percent. The numbers are positional, so a swapped
// pair would still compile.
constexpr std::array<InitialScenario, 4> kInitial{{
    {"Scenario 1", 350, 1.31, true, 1.15, 1.09, 0.94, 0.25, 0.15, 0.05, 15, 25},
    {"Scenario 2", 350, 1.25, true, 1.15, 1.09, 0.94, 0.25, 0.15, 0.05, 7, 25},
    {"Scenario 3", 450, 1.08, false, 1.14, 1.075, 0.92, 0.25, 0.1, 0.0, 7, 25},
    {"Scenario 4", 350, 1.31, true, 1.15, 1.09, 0.94, 0.25, 0.15, 0.05, 7, 50},
}};

// Expects a number from 1 up, since number - 1 indexes kInitial. Fields that are not assigned here
// keep the state a new Record gives them.
Record InitialRecord(int number) {
    using namespace scenario;
    Record r(kScenarioFieldCount);
    r[SNum] = std::int32_t{number};
    // Scenarios 5 and 6 have no entry in kInitial and leave with only their number.
    if (number > static_cast<int>(kInitial.size()))
        return r;
    const InitialScenario& s = kInitial[static_cast<std::size_t>(number - 1)];
    auto put = [&r](int field, double v) { r[static_cast<std::size_t>(field)] = v; };
    r[Description] = std::string(s.description);
    r[InDate] = DayNumberFromCivil(2006, 5, 22);
    put(InWt, s.inWt);
    put(InPrice, s.inPrice);
    // The stage ends below are written out, not computed, and must agree with what DeriveStageEnds
    // gives for the same inputs. With three stages, 350 lb + 200 days * 2.5 = 850, + 90 * 1.5 =
    // 985, + 60 * 3.5 = 1195. Scenario 3 gives 450 + 160 * 2.5 = 850.
    r[DOFBkg] = std::int32_t{s.threeStages ? 200 : 160};
    put(DMBkg, 10.5);
    put(DMFinish, 5.5);
    put(ADGBkg, 2.5);
    put(DLBkg, 2);
    put(OutWtBkg, 850);
    if (s.threeStages) {
        r[DOFPasture] = std::int32_t{90};
        r[DOFFinish] = std::int32_t{60};
        put(ADGPasture, 1.5);
        put(ADGFinish, 3.5);
        put(DLPasture, 2);
        put(DLFinish, 2);
        // 22 May 2006 plus 200 days is 8 December, 90 more give 8 March 2007 and 60 more 7 May.
        r[OutDateBkg] = DayNumberFromCivil(2006, 12, 8);
        r[OutDatePasture] = DayNumberFromCivil(2007, 3, 8);
        r[OutDateFinish] = DayNumberFromCivil(2007, 5, 7);
        put(OutWtPasture, 985);
        put(OutWtFinish, 1195);
    } else {
        r[OutDateBkg] = DayNumberFromCivil(2006, 10, 29);
        // With no pasture or finishing days, the finishing stage ends on the day the background
        // stage does, 160 days after 22 May.
        r[OutDateFinish] = DayNumberFromCivil(2006, 10, 29);
        put(OutWtFinish, 850);
    }
    put(BPriceH, 4.0);
    put(BPriceM, 2.65);
    put(BPriceL, 2.0);
    put(FPriceH, s.fPriceH);
    put(FPriceM, s.fPriceM);
    put(FPriceL, s.fPriceL);
    put(BasisH, s.basisH);
    put(BasisM, s.basisM);
    put(BasisL, s.basisL);
    put(CurrencyH, 0.95);
    put(CurrencyM, 0.9);
    put(CurrencyL, 0.85);
    put(CPriceH, 1.02);
    put(CPriceM, 0.97);
    put(CPriceL, 0.95);
    put(InterestRate, s.interestRate);
    put(Equity, s.equity);
    put(BkgYardage, 0.55);
    put(FinishYardage, 0.55);
    put(BkgBedding, 10);
    put(FinishBedding, 15);
    put(BkgMedical, 25);
    put(FinishMedical, 7);
    put(BkgProcessing, 0.22);
    put(FinishProcessing, 0.25);
    put(PastureRent, 22);
    put(PastureFreight, 25);
    put(PastureMedical, 12);
    r[BkgRat] = std::string("2");
    r[FinishRat] = std::string("4");
    // "1" selects the futures price mode, the value ScenarioDisplayText tests for.
    r[CanadianPrice] = std::string("1");
    put(ROI, 0);
    put(ROE, 0);
    put(SDROE, 0);
    return r;
}

// The valid day numbers: 1 January 1 to 31 December 9999.
constexpr std::int64_t kLastDay = 3652059;

// The range is checked on the 64-bit value before the cast, so a huge or negative day count ends
// in a ConversionError and not in a wrong date.
std::string DateText(std::int64_t day, const FormatSettings& settings) {
    if (day < 1 || day > kLastDay)
        throw ConversionError("The stage end date is outside the calendar (years 1 to 9999)");
    return settings.shortDate.format(static_cast<DayNumber>(day));
}

// The date a written end-date text stands for, read back as the next stage's start.
std::int64_t ReadBack(const std::string& text, std::int64_t day, const FormatSettings& settings) {
    // The next stage counts from the date as it is shown, even where the short format cannot carry
    // all of it. If the text does not parse, the computed day is used.
    const auto parsed = settings.shortDate.parse(text);
    return parsed ? *parsed : day;
}

} // namespace

// Built once, on the first call, and handed out by reference after that. The order must match
// scenario::Field entry by entry, because code reaches the same field by position or by name.
const std::vector<FieldDef>& ScenarioFieldDefs() {
    static const std::vector<FieldDef> defs = {
        Int("SNum"),
        Str("Description", 50),
        Date("InDate"),
        Dbl("InWt"),
        Dbl("InPrice"),
        Int("DOFBkg"),
        Int("DOFPasture"),
        Int("DOFFinish"),
        Dbl("DMBkg"),
        Dbl("DMFinish"),
        Dbl("ADGBkg"),
        Dbl("ADGPasture"),
        Dbl("ADGFinish"),
        Dbl("DLBkg"),
        Dbl("DLPasture"),
        Dbl("DLFinish"),
        Date("OutDateBkg"),
        Date("OutDatePasture"),
        Date("OutDateFinish"),
        Dbl("OutWtBkg"),
        Dbl("OutWtPasture"),
        Dbl("OutWtFinish"),
        Dbl("BPriceH"),
        Dbl("BPriceM"),
        Dbl("BPriceL"),
        Dbl("FPriceH"),
        Dbl("FPriceM"),
        Dbl("FPriceL"),
        Dbl("BasisH"),
        Dbl("BasisM"),
        Dbl("BasisL"),
        Dbl("CurrencyH"),
        Dbl("CurrencyM"),
        Dbl("CurrencyL"),
        Dbl("CPriceH"),
        Dbl("CPriceM"),
        Dbl("CPriceL"),
        Dbl("InterestRate"),
        Dbl("Equity"),
        Dbl("BkgYardage"),
        Dbl("FinishYardage"),
        Dbl("BkgBedding"),
        Dbl("FinishBedding"),
        Dbl("BkgMedical"),
        Dbl("FinishMedical"),
        Dbl("BkgProcessing"),
        Dbl("FinishProcessing"),
        Dbl("PastureRent"),
        Dbl("PastureFreight"),
        Dbl("PastureMedical"),
        Str("BkgRat", 2),
        Str("FinishRat", 2),
        Str("CanadianPrice", 15),
        Dbl("BreakEven"),
        Dbl("COG"),
        Dbl("Profit"),
        Dbl("ROI"),
        Dbl("ROE"),
        Dbl("SDROE"),
        Dbl("X1"),
        Dbl("X2"),
        Dbl("X3"),
        Dbl("X4"),
    };
    return defs;
}

// Scenario n becomes record n because the records are created in SNum order, which is also the key
// order. The definitions and records go in with a single replaceAll.
RecordSet CreateScenarioTable(const FormatSettings& settings) {
    std::vector<Record> records;
    for (int n = 1; n <= kScenarioCount; ++n)
        records.push_back(InitialRecord(n));
    RecordSet table;
    table.setFormatSettings(settings);
    table.replaceAll(ScenarioFieldDefs(), std::move(records), scenario::SNum);
    return table;
}

ScenarioCaption ScenarioCaptionAt(int position) {
    // The check comes before the cast to an unsigned index, where a negative position would become
    // a huge one.
    if (position < 0 || position >= kScenarioCaptionCount)
        throw std::out_of_range("No scenario caption at position " + std::to_string(position));
    return kCaptions[static_cast<std::size_t>(position)];
}

// Finds the title above the row, gathers the group captions of that title's rows, adds the row's
// own item and lets SpokenCaption move the unit to the end. Position 12 walks back over "" and
// "(lb)" to "Average Daily Gain" at 10, which gives "Average Daily Gain Finishing (lb)".
std::string ScenarioRowName(int position) {
    const ScenarioCaption own = ScenarioCaptionAt(position);
    // A group's title stands on its first row and reaches at most two rows further, up to the next
    // title; its unit, when the title does not carry it, stands on one of the rows below it.
    auto isTitle = [](int row) {
        const std::string_view group = kCaptions[static_cast<std::size_t>(row)].group;
        return !group.empty() && group.front() != '(';
    };
    int title = -1;
    // Looking back no more than two rows keeps a title from reaching rows outside its group:
    // Interest Rate at 37 must not pick up "Canadian Price" at 34.
    for (int row = position; row >= 0 && row >= position - 2; --row) {
        if (isTitle(row)) {
            title = row;
            break;
        }
    }
    // Rows without a title use only their own captions, so position 3 with "(lb)" and "Purchase
    // Weight" reads "Purchase Weight (lb)".
    if (title < 0)
        return SpokenCaption({own.group, own.item});
    std::vector<std::string_view> captions;
    // The count bound matters for "Rations" at 50, where title + 2 would lie past the last
    // caption. The next title ends shorter groups, such as the two rows of "DM Conversion".
    for (int row = title; row < kScenarioCaptionCount && row <= title + 2; ++row) {
        if (row > title && isTitle(row))
            break;
        captions.push_back(kCaptions[static_cast<std::size_t>(row)].group);
    }
    captions.push_back(own.item);
    return SpokenCaption(captions);
}

std::string_view ScenarioDisplayFormat(int position) {
    using namespace scenario;
    if (position == InWt || (position >= OutWtBkg && position <= OutWtFinish))
        return "0;#;#";
    // This range covers futures, basis, currency and Canadian prices. The feed grain prices lie
    // before FPriceH and take the two-decimal pattern below.
    if (position == InPrice || (position >= FPriceH && position <= CPriceL))
        return "0.0000;;#";
    return "0.00;#;#";
}

// Fields other than doubles return before the price mode is looked at. A price that does not
// belong to the record's mode comes back as an empty text, while its value stays in the table.
std::string ScenarioDisplayText(const RecordSet& scenarios, int record, int position) {
    using namespace scenario;
    const ConstField field = scenarios.fieldAt(record, position);
    if (field.type() != FieldType::Double)
        return field.asString();
    // Any mode text other than "1", an empty one included, counts as the Canadian price mode. That
    // mode hides futures, basis and currency; the futures mode hides the three Canadian prices.
    const bool futuresMode = scenarios.fieldAt(record, CanadianPrice).asString() == "1";
    if (!futuresMode && position >= FPriceH && position <= CurrencyL)
        return {};
    if (futuresMode && position >= CPriceH && position <= CPriceL)
        return {};
    const FormatSettings& s = scenarios.formatSettings();
    return FormatFloat(ScenarioDisplayFormat(position), field.asDouble(), s.decimalSeparator,
                       s.thousandSeparator);
}

// Chains the three stages: each starts where the previous one ended, and the weights add up the
// gains so far. It only returns texts, so a ConversionError leaves the table as it was.
StageEnds DeriveStageEnds(const StageInputs& in, const FormatSettings& settings) {
    const char sep = settings.decimalSeparator;
    auto number = [sep](const std::string& text) { return ParseDouble(text, sep).value_or(0.0); };
    auto days = [](const std::string& text) -> std::int64_t {
        return ParseInteger(text).value_or(0);
    };
    auto weight = [sep](double value) { return FormatGeneral(value, sep); };

    const double w = number(in.inWt);
    const double bkgGain = number(in.dofBkg) * number(in.adgBkg);
    const double pastureGain = number(in.dofPasture) * number(in.adgPasture);
    const double finishGain = number(in.dofFinish) * number(in.adgFinish);

    StageEnds out;
    if (in.inDate.empty()) {
        // Without a purchase date the dates are emptied, while the background and pasture weights
        // stay nullopt and keep their field contents. The finishing weight is still computed at
        // the end.
        out.outDateBkg = out.outDatePasture = out.outDateFinish = std::string();
    } else {
        const auto start = settings.shortDate.parse(in.inDate);
        if (!start)
            throw ConversionError(InvalidDateMessage(in.inDate));

        const std::int64_t bkgEnd = *start + days(in.dofBkg);
        std::int64_t pastureStart = bkgEnd;
        // The test is for an empty text, not for zero: "0" days still writes a date and weight,
        // while an empty text clears both. An empty stage adds no days, so the next one starts on
        // the same day.
        if (!in.dofBkg.empty()) {
            out.outDateBkg = DateText(bkgEnd, settings);
            out.outWtBkg = weight(w + bkgGain);
            pastureStart = ReadBack(*out.outDateBkg, bkgEnd, settings);
        } else {
            out.outDateBkg = out.outWtBkg = std::string();
        }

        const std::int64_t pastureEnd = pastureStart + days(in.dofPasture);
        std::int64_t finishStart = pastureEnd;
        if (!in.dofPasture.empty()) {
            out.outDatePasture = DateText(pastureEnd, settings);
            out.outWtPasture = weight(w + bkgGain + pastureGain);
            finishStart = ReadBack(*out.outDatePasture, pastureEnd, settings);
        } else {
            out.outDatePasture = out.outWtPasture = std::string();
        }

        // The finishing date does not depend on finishing days being given. With both later stages
        // empty, it equals the background end date, as in scenario 3.
        out.outDateFinish = DateText(finishStart + days(in.dofFinish), settings);
    }
    out.outWtFinish = weight(w + bkgGain + pastureGain + finishGain);
    return out;
}

StageInputs StageInputsOf(const RecordSet& scenarios) {
    using namespace scenario;
    auto text = [&](int field) { return scenarios.field(field).asString(); };
    // The initializer is positional and every member is a string, so the order here must follow
    // the declaration of StageInputs; a mix-up would still compile.
    return {text(InDate),    text(InWt),   text(DOFBkg),     text(DOFPasture),
            text(DOFFinish), text(ADGBkg), text(ADGPasture), text(ADGFinish)};
}

void ApplyStageEnds(RecordSet& scenarios, const StageEnds& ends) {
    using namespace scenario;
    // The pointers refer into ends, which outlives the loop.
    const std::pair<int, const std::optional<std::string>*> targets[] = {
        {OutDateBkg, &ends.outDateBkg},       {OutDatePasture, &ends.outDatePasture},
        {OutDateFinish, &ends.outDateFinish}, {OutWtBkg, &ends.outWtBkg},
        {OutWtPasture, &ends.outWtPasture},   {OutWtFinish, &ends.outWtFinish},
    };
    for (const auto& [field, text] : targets) {
        // An optional holding an empty string does clear its field; only nullopt skips it.
        if (*text)
            scenarios.field(field).setString(**text);
    }
}

// All values are read before the cursor moves, because field() refers to the current record. SNum
// at position 0 is left out, as copying it would give two records the same key; value f - 1
// therefore belongs to field f.
void CopyScenario(RecordSet& scenarios, int source, int target) {
    scenarios.setRecNo(source);
    std::vector<FieldValue> values;
    for (int f = 1; f < scenarios.fieldCount(); ++f)
        values.push_back(scenarios.field(f).asVariant());
    scenarios.setRecNo(target);
    scenarios.edit();
    for (int f = 1; f < scenarios.fieldCount(); ++f)
        scenarios.field(f).setVariant(values[static_cast<std::size_t>(f - 1)]);
}

namespace {

// Empties fields 1 .. 62 of the current record (SNum stays) and leaves it in edit state, in the
// futures price mode: an empty mode would show the Canadian edits while a run asks for the
// futures prices.
void ClearCurrentScenario(RecordSet& scenarios) {
    scenarios.edit();
    for (int f = 1; f < scenarios.fieldCount(); ++f)
        scenarios.field(f).setString("");
    // This has to follow the loop, which empties the mode field along with the rest.
    scenarios.field(scenario::CanadianPrice).setString("1");
}

} // namespace

// Moves the cursor to record n and leaves it there unposted, so posting is up to the caller.
void ClearScenario(RecordSet& scenarios, int n) {
    scenarios.setRecNo(n);
    ClearCurrentScenario(scenarios);
}

// Each record is posted before the cursor moves on. SNum is not touched, so the record order holds
// during the walk, which ends at the end of the table.
void ClearAllScenarios(RecordSet& scenarios) {
    scenarios.first();
    while (!scenarios.eof()) {
        ClearCurrentScenario(scenarios);
        scenarios.post();
        scenarios.next();
    }
}

} // namespace korva
