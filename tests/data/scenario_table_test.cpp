/*
 * Pins down the scenario table: its field order and starting records, the captions and display
 * texts that go with them, and the functions that derive, copy and clear scenarios. Records are
 * numbered from 1, fields from 0. field() works on the current record, so a test moves there
 * first, while fieldAt and ScenarioDisplayText are told which record to read. Deriving takes three
 * steps: StageInputsOf reads the current record, DeriveStageEnds computes the stage ends from it,
 * and ApplyStageEnds writes them back.
 */
#include "data/scenario_table.h"

#include <gtest/gtest.h>

namespace {

using namespace korva;

class ScenarioTableTest : public ::testing::Test {
protected:
    RecordSet table = CreateScenarioTable();
    FormatSettings settings;
};

TEST_F(ScenarioTableTest, HasTheSixtyThreeFieldsInOrder) {
    ASSERT_EQ(table.fieldCount(), kScenarioFieldCount);
    EXPECT_EQ(table.fieldDef(0).name, "SNum");
    EXPECT_EQ(table.fieldDef(scenario::CanadianPrice).name, "CanadianPrice");
    EXPECT_EQ(table.fieldDef(62).name, "X4");
    EXPECT_EQ(table.fieldDef(scenario::Description).size, 50);
    EXPECT_EQ(table.fieldDef(scenario::CanadianPrice).size, 15);
    EXPECT_EQ(table.fieldDef(scenario::OutDatePasture).type, FieldType::Date);
    EXPECT_EQ(table.fieldDef(scenario::DOFFinish).type, FieldType::Integer);
    EXPECT_EQ(table.keyField(), 0);
    // The enum and the definitions agree everywhere.
    EXPECT_EQ(table.fieldIndex("PastureMedical"), scenario::PastureMedical);
    EXPECT_EQ(table.fieldIndex("SDROE"), scenario::SDROE);
}

TEST_F(ScenarioTableTest, InitialContent) {
    ASSERT_EQ(table.recordCount(), 6);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(table.fieldAt(n, "SNum").asInteger(), n);
    EXPECT_EQ(table.fieldAt(1, "InDate").asInteger(), 732453);
    EXPECT_EQ(table.fieldAt(2, "InPrice").asDouble(), 1.25);
    EXPECT_EQ(table.fieldAt(3, "InWt").asDouble(), 450);
    EXPECT_TRUE(table.fieldAt(3, "DOFPasture").isNull());
    // Zero and null are different contents: record 3 holds a real 0 in BasisL but nothing in
    // DOFPasture, although both are displayed as blank.
    EXPECT_EQ(table.fieldAt(3, "BasisL").asDouble(), 0.0);
    EXPECT_FALSE(table.fieldAt(3, "BasisL").isNull());
    EXPECT_EQ(table.fieldAt(4, "Equity").asDouble(), 50);
    EXPECT_EQ(table.fieldAt(1, "InterestRate").asDouble(), 15);
    EXPECT_EQ(table.fieldAt(1, "OutDateFinish").asString(), "5/7/2007");
    EXPECT_TRUE(table.fieldAt(1, "BreakEven").isNull());
    EXPECT_FALSE(table.fieldAt(1, "ROE").isNull());
    EXPECT_TRUE(table.fieldAt(4, "X1").isNull());
    EXPECT_EQ(table.fieldAt(4, "FinishRat").asString(), "4");
    for (int f = 1; f < kScenarioFieldCount; ++f) {
        EXPECT_TRUE(table.fieldAt(5, f).isNull()) << f;
        EXPECT_TRUE(table.fieldAt(6, f).isNull()) << f;
    }
}

TEST_F(ScenarioTableTest, CaptionsOfEveryPosition) {
    EXPECT_EQ(ScenarioCaptionAt(0).item, "Scenario #");
    EXPECT_EQ(ScenarioCaptionAt(5).group, "Days on Feed");
    EXPECT_EQ(ScenarioCaptionAt(26).group, "(us$/lb)");
    EXPECT_EQ(ScenarioCaptionAt(37).item, "Interest Rate(%)");
    EXPECT_EQ(ScenarioCaptionAt(47).group, "Rent ($/hd/mo)");
    EXPECT_EQ(ScenarioCaptionAt(51).item, "Finishing");
    // Captions exist for positions 0 to 51 only. Fields 52 to 62 are in the table but have no
    // caption, so asking for one throws.
    EXPECT_THROW(ScenarioCaptionAt(52), std::out_of_range);
}

TEST_F(ScenarioTableTest, RowNamesCarryTheGroupCaptionAndItsUnit) {
    // The unit goes last wherever the caption has it: the item "Interest Rate(%)" becomes
    // "Interest Rate (%)", and DLFinish puts its item between "Death Loss" and "(%)".
    const std::pair<scenario::Field, const char*> cases[] = {
        {scenario::SNum, "Scenario #"},
        {scenario::InDate, "In Date"},
        {scenario::InWt, "Purchase Weight (lb)"},
        {scenario::InPrice, "Purchase Price ($/lb)"},
        {scenario::DOFFinish, "Days on Feed Finishing"},
        {scenario::DMFinish, "DM Conversion Finishing"},
        {scenario::ADGBkg, "Average Daily Gain Background (lb)"},
        {scenario::DLFinish, "Death Loss Finishing (%)"},
        {scenario::OutDatePasture, "End Date Pasture"},
        {scenario::BPriceL, "Feed Grain Price Lowest ($/Tonne)"},
        {scenario::FPriceH, "Cattle Futures Highest (us$/lb)"},
        {scenario::CPriceL, "Canadian Price Lowest ($/lb)"},
        // Past the last group of three: no group caption carries over.
        {scenario::InterestRate, "Interest Rate (%)"},
        {scenario::Equity, "Equity (%)"},
        {scenario::FinishYardage, "Yardage Finishing ($/hd/day)"},
        {scenario::BkgMedical, "Medical Background ($/hd)"},
        {scenario::PastureRent, "Rent Pasture ($/hd/mo)"},
        {scenario::PastureMedical, "Medical Pasture ($/hd)"},
        {scenario::FinishRat, "Rations Finishing"},
    };
    for (const auto& [field, name] : cases)
        EXPECT_EQ(ScenarioRowName(field), name) << field;
    EXPECT_THROW(ScenarioRowName(52), std::out_of_range);
}

TEST_F(ScenarioTableTest, DisplayTextsOfTheInitialContent) {
    // The number of decimals depends on the field: weights show none, DM conversion two and prices
    // four, so 1.31 reads 1.3100. A blank has three causes here: a null field, a stored 0 as in
    // BasisL of record 3, or a price route that is not selected, as in CPriceH of record 1.
    struct Case {
        int record, position;
        const char* expected;
    } cases[] = {
        {1, scenario::SNum, "1"},           {1, scenario::Description, "Scenario 1"},
        {1, scenario::InDate, "5/22/2006"}, {1, scenario::InWt, "350"},
        {1, scenario::InPrice, "1.3100"},   {1, scenario::DOFBkg, "200"},
        {1, scenario::DMBkg, "10.50"},      {1, scenario::OutDateBkg, "12/8/2006"},
        {1, scenario::OutWtFinish, "1195"}, {1, scenario::FPriceM, "1.0900"},
        {1, scenario::CPriceH, ""},         {3, scenario::DOFPasture, ""},
        {3, scenario::BasisL, ""},          {3, scenario::OutDatePasture, ""},
        {1, scenario::BkgRat, "2"},         {5, scenario::InWt, ""},
        {5, scenario::InDate, ""},          {1, scenario::PastureRent, "22.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScenarioDisplayText(table, c.record, c.position), c.expected)
            << "record " << c.record << " position " << c.position;
}

TEST_F(ScenarioTableTest, DisplayFormatsAndSigns) {
    table.setRecNo(1);
    auto shown = [&](int position, double value) {
        table.field(position).setDouble(value);
        return ScenarioDisplayText(table, 1, position);
    };
    EXPECT_EQ(shown(scenario::InWt, 0), "");
    // The blank is decided on the rounded value: -0.4 rounds to 0 and disappears.
    EXPECT_EQ(shown(scenario::InWt, -0.4), "");
    EXPECT_EQ(shown(scenario::InWt, -7.6), "8");
    // Negative weights and DM values lose their sign, and DM its decimals too: 10.5 is shown as
    // 10.50 but -3.7 as 4. BasisL below keeps both.
    EXPECT_EQ(shown(scenario::DMBkg, -3.7), "4");
    EXPECT_EQ(shown(scenario::DMBkg, 0), "");
    EXPECT_EQ(shown(scenario::BasisL, -0.05), "-0.0500");
    EXPECT_EQ(shown(scenario::BasisL, 0), "");
    EXPECT_EQ(shown(scenario::InPrice, 1.23456), "1.2346");
    table.field(scenario::InWt).clear();
    EXPECT_EQ(ScenarioDisplayText(table, 1, scenario::InWt), "");

    // Separators and date pattern belong to the table from its creation on, which is why
    // ScenarioDisplayText takes no settings.
    RecordSet comma = CreateScenarioTable({',', '.', DateFormat("dd.MM.yyyy")});
    EXPECT_EQ(ScenarioDisplayText(comma, 1, scenario::InPrice), "1,3100");
    EXPECT_EQ(ScenarioDisplayText(comma, 1, scenario::InDate), "22.05.2006");
}

TEST_F(ScenarioTableTest, PriceModeBlanksTheRouteNotTaken) {
    // Only the exact text "1" selects the futures route. The other texts tried, among them an
    // empty one and "1 " with a trailing space, select the Canadian prices.
    for (const char* mode : {"1", "2", "", "x", "1 "}) {
        table.setRecNo(1);
        table.field(scenario::CanadianPrice).setString(mode);
        const bool futures = std::string(mode) == "1";
        for (int p = scenario::FPriceH; p <= scenario::CurrencyL; ++p)
            EXPECT_EQ(ScenarioDisplayText(table, 1, p).empty(), !futures) << mode << " " << p;
        for (int p = scenario::CPriceH; p <= scenario::CPriceL; ++p)
            EXPECT_EQ(ScenarioDisplayText(table, 1, p).empty(), futures) << mode << " " << p;
    }
}

TEST_F(ScenarioTableTest, DeriveStageEndsOfRecordsOneAndThree) {
    table.setRecNo(1);
    StageEnds one = DeriveStageEnds(StageInputsOf(table), settings);
    // Each stage starts where the previous one ended. Background: 350 plus 200 days at 2.5 is 850;
    // 90 pasture days at 1.5 give 985; 60 finishing days at 3.5 give 1195. The dates advance by
    // the same day counts.
    EXPECT_EQ(one, (StageEnds{"12/8/2006", "3/8/2007", "5/7/2007", "850", "985", "1195"}));

    table.setRecNo(3);
    StageEnds three = DeriveStageEnds(StageInputsOf(table), settings);
    EXPECT_EQ(three, (StageEnds{"10/29/2006", "", "10/29/2006", "850", "", "850"}));
}

TEST_F(ScenarioTableTest, DeriveStageEndsEdgeCases) {
    StageInputs in{"5/22/2006", "350", "", "", "", "2.5", "1.5", "3.5"};
    // No days at all: sold on the purchase date at the purchase weight.
    EXPECT_EQ(DeriveStageEnds(in, settings), (StageEnds{"", "", "5/22/2006", "", "", "350"}));

    // "0" days are present: the stage ends where it starts, and its weight is written.
    in.dofBkg = "0";
    in.dofFinish = "10";
    EXPECT_EQ(DeriveStageEnds(in, settings),
              (StageEnds{"5/22/2006", "", "6/1/2006", "350", "", "385"}));

    // An empty purchase date empties the dates, keeps the first two weights, recomputes the last.
    in.inDate = "";
    in.dofBkg = "100";
    // The last weight is 350 + 100 * 2.5 + 10 * 3.5 = 635. std::nullopt means that the field is
    // not written, unlike an empty text, which clears it.
    EXPECT_EQ(DeriveStageEnds(in, settings),
              (StageEnds{"", "", "", std::nullopt, std::nullopt, "635"}));

    // Numbers that are not numbers count as 0; fractional days count for weights only.
    in = {"5/22/2006", "abc", "2.5", "x", "", "2", "1", "1"};
    // The weight starts at 0 and gains 2.5 * 2 = 5, while the date does not move at all, not even
    // by two days. "x" is not empty, so the pasture stage counts as present and gets an end.
    EXPECT_EQ(DeriveStageEnds(in, settings),
              (StageEnds{"5/22/2006", "5/22/2006", "5/22/2006", "5", "5", "5"}));

    in.inDate = "2/30/2006";
    EXPECT_THROW(DeriveStageEnds(in, settings), ConversionError);
    in = {"12/31/9999", "1", "1", "", "", "", "", ""};
    // One day after 12/31/9999 is out of range, so the derivation throws and returns no date.
    EXPECT_THROW(DeriveStageEnds(in, settings), ConversionError);
}

TEST_F(ScenarioTableTest, ApplyStageEndsWritesOnlyWhatWasDerived) {
    table.setRecNo(1);
    table.field(scenario::InDate).setString("");
    table.field(scenario::DOFFinish).setInteger(70);
    // The empty purchase date makes the first two weights std::nullopt, so OutWtBkg keeps its
    // stored 850. The last weight is still recomputed: 985 + 70 * 3.5 = 1230.
    ApplyStageEnds(table, DeriveStageEnds(StageInputsOf(table), settings));
    EXPECT_TRUE(table.field(scenario::OutDateBkg).isNull());
    EXPECT_EQ(table.field(scenario::OutWtBkg).asDouble(), 850); // kept
    EXPECT_EQ(table.field(scenario::OutWtFinish).asDouble(), 1230);
}

TEST_F(ScenarioTableTest, CopyScenarioCopiesEverythingButTheNumber) {
    table.setRecNo(2);
    table.field(scenario::ROE).setDouble(12.5);
    // Makes the target the current record and leaves it in Edit state, so the caller has to post
    // the copy.
    CopyScenario(table, 2, 5);
    EXPECT_EQ(table.recNo(), 5);
    EXPECT_EQ(table.state(), RecordSet::State::Edit);
    table.post();
    for (int f = 1; f < kScenarioFieldCount; ++f)
        EXPECT_EQ(table.fieldAt(5, f).asVariant(), table.fieldAt(2, f).asVariant()) << f;
    EXPECT_EQ(table.fieldAt(5, "SNum").asInteger(), 5);
    EXPECT_EQ(table.fieldAt(5, "ROE").asDouble(), 12.5);

    const std::vector<Record> before = table.records();
    CopyScenario(table, 2, 2);
    table.post();
    EXPECT_EQ(table.records(), before);
}

TEST_F(ScenarioTableTest, ClearScenarioAndClearAll) {
    // Moves to record 3, clears it and leaves the edit open; the reads through field() below
    // depend on that move.
    ClearScenario(table, 3);
    EXPECT_EQ(table.state(), RecordSet::State::Edit);
    for (int f = 1; f < kScenarioFieldCount; ++f) {
        // CanadianPrice goes back to "1" instead of null, so a cleared scenario still has a price
        // route.
        if (f != scenario::CanadianPrice) {
            EXPECT_TRUE(table.field(f).isNull()) << f;
        }
    }
    EXPECT_EQ(table.field("SNum").asInteger(), 3);
    EXPECT_EQ(table.field("CanadianPrice").asString(), "1");

    ClearAllScenarios(table);
    EXPECT_EQ(table.state(), RecordSet::State::Browse);
    for (int n = 1; n <= kScenarioCount; ++n) {
        EXPECT_EQ(table.fieldAt(n, "SNum").asInteger(), n);
        EXPECT_EQ(table.fieldAt(n, "CanadianPrice").asString(), "1");
        EXPECT_TRUE(table.fieldAt(n, "InDate").isNull());
        EXPECT_TRUE(table.fieldAt(n, "ROE").isNull());
    }
}

} // namespace
