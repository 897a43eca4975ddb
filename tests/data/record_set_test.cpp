/*
 * Pins the behaviour of a keyed in-memory table: its cursor, its edits, its conversions between
 * types and the notices it sends. The fixture fills a table with three records and logs the field
 * of each notice in a shared list, which tests compare or clear. Writes go to a pending edit of
 * the current record, and post() or a move stores it. Record numbers count from 1, field indexes
 * from 0.
 */
#include "data/record_set.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using korva::ConversionError;
using korva::DataChange;
using korva::FieldDef;
using korva::FieldType;
using korva::FieldValue;
using korva::RecordSet;

// A small keyed table with one field of every type.
class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fields cover each type used here, and the last argument makes field 0, Id, the key.
        // Name is limited to 5 characters, which the truncation test relies on.
        table = RecordSet({{"Id", FieldType::Integer, 0, {}},
                           {"Amount", FieldType::Double, 0, "#.##"},
                           {"When", FieldType::Date, 0, {}},
                           {"Name", FieldType::String, 5, {}},
                           {"Notes", FieldType::Memo, 240, {}}},
                          0);
        // The records arrive with keys 3, 1, 2, out of order on purpose, so that the order the
        // tests see comes from the table. Empty braces stand for null.
        table.replaceAll(table.fieldDefs(),
                         {{std::int32_t{3}, 1.5, std::int32_t{732453}, std::string("c"), {}},
                          {std::int32_t{1}, {}, {}, std::string("a"), std::string("n")},
                          {std::int32_t{2}, -2.0, {}, {}, {}}},
                         0);
        // Added after the table is filled, so the log starts empty. A move is logged as nullopt, a
        // field change as the index of the field.
        table.addObserver([this](const DataChange& c) { changes.push_back(c.field); });
    }

    RecordSet table;
    std::vector<std::optional<int>> changes;
};

TEST_F(RecordSetTest, RecordsAreHeldInKeyOrderAndWalkedFromFirst) {
    std::vector<int> ids;
    for (table.first(); !table.eof(); table.next())
        ids.push_back(table.field("Id").asInteger());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // Running off the end leaves the cursor on the last record; eof() reports the failed step, not
    // a position past the end.
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_FALSE(table.next());
    EXPECT_TRUE(table.eof());
}

TEST_F(RecordSetTest, NullReadsAsZeroEmptyOrNull) {
    table.setRecNo(1);
    const auto amount = table.field("Amount");
    EXPECT_TRUE(amount.isNull());
    EXPECT_EQ(amount.asDouble(), 0.0);
    EXPECT_EQ(amount.asInteger(), 0);
    EXPECT_EQ(amount.asString(), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(amount.asVariant()));
    EXPECT_EQ(amount.displayText(), "");
    EXPECT_EQ(table.field("When").asDate(), std::nullopt);
}

TEST_F(RecordSetTest, ReadsConvertBetweenTypes) {
    table.setRecNo(3);
    EXPECT_EQ(table.field("Amount").asString(), "1.5");
    EXPECT_EQ(table.field("Amount").asInteger(), 2); // halves away from zero
    EXPECT_EQ(table.field("Amount").displayText(), "1.5");
    EXPECT_EQ(table.field("When").asString(), "5/22/2006");
    // A date is stored as a day number, and reading it as an integer gives that number unchanged.
    EXPECT_EQ(table.field("When").asInteger(), 732453);
    EXPECT_EQ(table.field("Id").asDouble(), 3.0);
    EXPECT_EQ(table.field("Id").asString(), "3");
    table.setRecNo(2);
    EXPECT_EQ(table.field("Amount").asInteger(), -2);
    table.field("Name").setString("x1");
    // The conversion happens on reading: a String field accepts "x1", and asking for a number is
    // what fails.
    EXPECT_THROW(table.field("Name").asDouble(), ConversionError);
    table.field("Name").setString("12");
    EXPECT_EQ(table.field("Name").asInteger(), 12);
}

TEST_F(RecordSetTest, WritingConvertsAndEmptyTextMakesNull) {
    table.setRecNo(1);
    auto amount = table.field("Amount");
    amount.setString("2.25");
    EXPECT_EQ(amount.asDouble(), 2.25);
    amount.setString("");
    EXPECT_TRUE(amount.isNull());
    table.field("When").setString("12/8/2006");
    // A check on the day count: 12/8/2006 lies 200 days after 5/22/2006, and 732453 + 200 =
    // 732653.
    EXPECT_EQ(table.field("When").asDate(), 732653);
    table.field("Id").setDouble(4.5);
    // The half is rounded away from zero; rounding to the nearest even number would give 4.
    EXPECT_EQ(table.field("Id").asInteger(), 5);
    table.field("Name").setString("abcdefgh"); // width 5
    EXPECT_EQ(table.field("Name").asString(), "abcde");
    // These letters take two bytes each in UTF-8, so cutting after five bytes would split the
    // third one.
    table.field("Name").setString("ÄÖÜäöüß"); // characters, not bytes
    EXPECT_EQ(table.field("Name").asString(), "ÄÖÜäö");
    table.field("Notes").setInteger(7);
    EXPECT_EQ(table.field("Notes").asString(), "7");
    table.field("Notes").clear();
    EXPECT_TRUE(table.field("Notes").isNull());
}

TEST_F(RecordSetTest, BadTextIsRefusedAndChangesNothing) {
    table.setRecNo(3);
    // Drops the notice of the move to record 3, so that the later check sees only what the refused
    // writes would send.
    changes.clear();
    EXPECT_THROW(table.field("Amount").setString("1,5"), ConversionError);
    EXPECT_THROW(table.field("Id").setString("x"), ConversionError);
    EXPECT_THROW(table.field("When").setString("2/30/2006"), ConversionError);
    // The number itself is valid but far beyond the 32-bit range of an Integer field.
    EXPECT_THROW(table.field("Id").setDouble(1e12), ConversionError);
    EXPECT_EQ(table.field("Amount").asDouble(), 1.5);
    EXPECT_EQ(table.field("When").asInteger(), 732453);
    EXPECT_TRUE(changes.empty());
    // That this text is refused was asserted above; this block looks only at the wording, and
    // would pass silently if nothing were thrown.
    try {
        table.field("When").setString("2/30/2006");
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'2/30/2006' is not a valid date");
    }
}

TEST_F(RecordSetTest, EditPostAndCancel) {
    table.setRecNo(2);
    EXPECT_EQ(table.state(), RecordSet::State::Browse);
    table.field("Amount").setDouble(9); // a write while browsing starts an edit
    EXPECT_EQ(table.state(), RecordSet::State::Edit);
    EXPECT_EQ(table.fieldAt(2, "Amount").asDouble(), 9);      // the pending edit shows
    // records() counts from 0, so [1][1] is Amount of record 2. It shows stored values only,
    // unlike fieldAt(), which includes the pending edit.
    EXPECT_EQ(std::get<double>(table.records()[1][1]), -2.0); // not stored yet
    table.cancel();
    EXPECT_EQ(table.field("Amount").asDouble(), -2.0);

    table.edit();
    table.field("Amount").setDouble(9);
    table.post();
    EXPECT_EQ(table.state(), RecordSet::State::Browse);
    EXPECT_EQ(std::get<double>(table.records()[1][1]), 9.0);
}

// Moving must never lose typed data: setRecNo() stores the edit before it leaves the record, and
// next() stores it even when there is no record to go to.
TEST_F(RecordSetTest, AnyMovePostsAPendingEdit) {
    table.setRecNo(1);
    table.field("Name").setString("zz");
    table.setRecNo(3);
    EXPECT_EQ(table.state(), RecordSet::State::Browse);
    EXPECT_EQ(table.fieldAt(1, "Name").asString(), "zz");

    table.field("Name").setString("yy");
    table.next(); // at the end: posts and reports the end
    EXPECT_EQ(table.fieldAt(3, "Name").asString(), "yy");
    EXPECT_EQ(table.state(), RecordSet::State::Browse);
}

TEST_F(RecordSetTest, ChangingTheKeyReordersAndTheCurrentRecordFollows) {
    table.setRecNo(1);
    table.field("Id").setInteger(10);
    table.post();
    // Key 10 sorts behind 2 and 3, so the record moves from place 1 to place 3 and the cursor goes
    // with it.
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(table.field("Id").asInteger(), 10);
    table.append();
    table.field("Id").setInteger(0);
    table.post();
    EXPECT_EQ(table.recordCount(), 4);
    // Key 0 sorts in front of the others, so the appended record ends up first.
    EXPECT_EQ(table.recNo(), 1);
    table.append();
    // Cancelling right after append() takes the new record away again, so the count stays at 4.
    table.cancel();
    EXPECT_EQ(table.recordCount(), 4);
}

TEST_F(RecordSetTest, NotifiesMovesWithoutAndFieldChangesWithTheField) {
    table.setRecNo(2);
    table.field("Amount").setDouble(4);
    table.field("Amount").setDouble(4); // unchanged: nothing to tell
    table.field("Name").setString("q");
    table.setRecNo(2); // no move
    table.setRecNo(1);
    // In order: the move to record 2, Amount (field 1), Name (field 3), and the move to record 1.
    // The last move also posts the pending edit, which sends no notice of its own.
    EXPECT_EQ(changes, (std::vector<std::optional<int>>{std::nullopt, 1, 3, std::nullopt}));
}

TEST_F(RecordSetTest, ObserversCanBeRemovedEvenWhileNotified) {
    int calls = 0;
    RecordSet::ObserverId id = 0;
    // The lambda captures id by reference because the number is known only after addObserver()
    // returns; by the time of the first notice it has been assigned.
    id = table.addObserver([&](const DataChange&) {
        ++calls;
        table.removeObserver(id);
    });
    table.setRecNo(2);
    table.setRecNo(3);
    // The second move no longer reaches the observer, which removed itself during the first.
    EXPECT_EQ(calls, 1);
}

TEST_F(RecordSetTest, ACopyIsNotObservedByTheOriginalsObservers) {
    RecordSet copy = table;
    EXPECT_EQ(copy.records(), table.records());
    copy.setRecNo(3);
    EXPECT_TRUE(changes.empty());
    table = copy; // the assigned table keeps its observers and tells them
    // The assignment replaces records and position together but sends a single notice.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(table.recNo(), 3);
}

TEST_F(RecordSetTest, FieldsByNameAndIndex) {
    EXPECT_EQ(table.fieldCount(), 5);
    EXPECT_EQ(table.fieldIndex("When"), 2);
    // findField() answers -1 for an unknown name, while field() throws for the same name.
    EXPECT_EQ(table.findField("Nope"), -1);
    EXPECT_THROW(table.field("Nope"), std::out_of_range);
    EXPECT_THROW(table.field(5), std::out_of_range);
    // The table has three records, so 4 is the first number past the end.
    EXPECT_THROW(table.setRecNo(4), std::out_of_range);
    EXPECT_EQ(table.field(3).name(), "Name");
}

TEST_F(RecordSetTest, ReplaceAllChecksValuesAgainstTheFields) {
    // A copy, since the calls below hand the definitions back to the table that owns them.
    const auto defs = table.fieldDefs();
    // One value for five fields is refused; the next call has the right number of values but text
    // in the Integer field Id.
    EXPECT_THROW(table.replaceAll(defs, {{std::int32_t{1}}}, 0), std::invalid_argument);
    EXPECT_THROW(table.replaceAll(defs, {{std::string("x"), {}, {}, {}, {}}}, 0),
                 std::invalid_argument);
    EXPECT_THROW(table.replaceAll(defs, {}, 1), std::invalid_argument); // double key
    EXPECT_EQ(table.recordCount(), 3);                                  // unchanged after a refusal
    table.replaceAll(defs, {}, std::nullopt);
    // With no records there is no current one, and 0 lies outside the record numbers, which start
    // at 1. Reading a field still works and gives null, but starting an edit throws.
    EXPECT_EQ(table.recNo(), 0);
    EXPECT_THROW(table.edit(), std::logic_error);
    EXPECT_TRUE(table.field("Amount").isNull());
}

TEST_F(RecordSetTest, FormatSettingsDriveTextConversions) {
    // The settings act in both directions: "2,75" is parsed with the comma, and the stored values
    // are written with it. Without them the same kind of text, "1,5", is refused in the test of
    // bad text.
    table.setFormatSettings({',', '.', korva::DateFormat("dd.MM.yyyy")});
    table.setRecNo(3);
    EXPECT_EQ(table.field("Amount").asString(), "1,5");
    EXPECT_EQ(table.field("When").asString(), "22.05.2006");
    table.field("Amount").setString("2,75");
    EXPECT_EQ(table.field("Amount").asDouble(), 2.75);
    EXPECT_EQ(table.field("Amount").displayText(), "2,75");
}

} // namespace
