/*
 * Checks the layout, default contents and totals of the ration table. Each test creates a fresh
 * table, so changes made in one do not reach another. Totals are compared as exact doubles, which
 * makes both the default shares and the order of adding them matter.
 */
#include "data/number_format.h"
#include "data/ration_table.h"

#include <gtest/gtest.h>

namespace {

using namespace korva;

TEST(RationTable, FieldsInOrderWithFormats) {
    const RecordSet table = CreateRationTable();
    ASSERT_EQ(table.fieldCount(), kRationFieldCount);
    EXPECT_EQ(table.fieldDef(0).name, "Name1");
    EXPECT_EQ(table.fieldDef(0).size, 30);
    EXPECT_EQ(table.fieldDef(15).name, "Price8");
    EXPECT_EQ(table.fieldDef(15).displayFormat, "#.##");
    // Eight pairs of name and price take indexes 0 to 15, so the DM fields start at 16.
    EXPECT_EQ(table.fieldDef(16).name, "DM1");
    EXPECT_EQ(table.fieldDef(16).displayFormat, "0.0");
    // The ration counts from 0 and the number within it from 1: (0, 1) is A1 and (4, 3) is E3.
    EXPECT_EQ(table.fieldDef(RationFieldIndex(0, 1)).name, "A1");
    EXPECT_EQ(table.fieldDef(RationFieldIndex(7, 8)).name, "H8");
    EXPECT_EQ(table.fieldDef(RationFieldIndex(4, 3)).name, "E3");
    EXPECT_EQ(table.fieldDef(kRationNotesField).name, "ANotes");
    EXPECT_EQ(table.fieldDef(kRationNotesField).type, FieldType::Memo);
    EXPECT_EQ(table.fieldDef(kRationNotesField).size, 240);
}

TEST(RationTable, DefaultRecord) {
    const RecordSet table = CreateRationTable();
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.field("Name3").asString(), "Finisher Mineral Premix");
    EXPECT_TRUE(table.field("Price1").isNull());
    EXPECT_EQ(table.field("Price1").asDouble(), 0.0);
    EXPECT_EQ(table.field("Price1").asString(), "");
    EXPECT_EQ(table.field("Price2").displayText(), "45");
    EXPECT_EQ(table.field("DM8").displayText(), "99.5");
    EXPECT_EQ(table.field("C3").displayText(), "0.0");
    EXPECT_EQ(table.field("F1").asDouble(), 39.9);
    EXPECT_EQ(table.field("ANotes").asString(), "Write your notes here...");
}

TEST(RationTable, EveryDefaultRationTotalsExactlyOneHundred) {
    const RecordSet table = CreateRationTable();
    // No tolerance on purpose: a new default share must keep the double sum at exactly 100.0, not
    // merely close to it.
    for (int r = 0; r < kRationCount; ++r)
        EXPECT_EQ(RationTotal(table, r), 100.0) << RationLetter(r);
}

TEST(RationTable, TotalsCompareExactlyWithOneHundred) {
    RecordSet table = CreateRationTable();
    // These shares add up to 100 on paper but to just above 100 in double arithmetic.
    const double shares[] = {0.5, 6.0, 9.8, 29.6, 23.5, 10.2, 6.4, 14.0};
    for (int n = 1; n <= 8; ++n)
        table.field(RationFieldIndex(2, n)).setDouble(shares[n - 1]);
    EXPECT_GT(RationTotal(table, 2), 100.0);
    // On screen the total still reads 100.0, though an exact comparison with 100 fails.
    EXPECT_EQ(FormatFloat("0.0", RationTotal(table, 2)), "100.0");
    table.field("C8").clear(); // null counts as 0
    // Written out from left to right because double addition depends on the order; regrouping the
    // terms could change the last bits.
    EXPECT_EQ(RationTotal(table, 2), 0.5 + 6.0 + 9.8 + 29.6 + 23.5 + 10.2 + 6.4 + 0.0);
    // Rations run from 0 to 7, so 8 is the first index to be refused.
    EXPECT_THROW(RationTotal(table, 8), std::out_of_range);
}

} // namespace
