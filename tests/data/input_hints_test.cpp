/*
 * Pins the exact wording of input hints and refusal messages under a decimal comma and day-first
 * dates, so a change to a single character of that text fails here.
 */
#include "data/input_hints.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// The hint follows the user's conventions: their decimal separator, their date order.
TEST(InputHintsTest, WhatIsAcceptedFollowsTheUsersConventions) {
    FormatSettings comma;
    comma.decimalSeparator = ',';
    comma.thousandSeparator = '.';
    comma.shortDate = DateFormat("dd.MM.yyyy");
    // The example goes in as "12.5" and must come out as 12,5, so callers write it with a point
    // whatever the settings are.
    EXPECT_EQ(AcceptedNumber(comma, "from 0 to 100", "12.5"),
              "Please type a number from 0 to 100 with \",\" as the decimal point and no \"$\", "
              "\"%\" or digit grouping, such as 12,5.");
    EXPECT_EQ(AcceptedInput(FieldType::Date, comma),
              "Please type a date as dd.MM.yyyy, such as 22.05.2006.");
    EXPECT_EQ(AcceptedInput(FieldType::String, comma), "");
    EXPECT_EQ(
        RefusedInputMessage("'x' is not a valid integer value", "", FieldType::Integer, comma),
        "'x' is not a valid integer value. Please type a whole number, such as 120.");
    // The place is worked into the complaint itself: "for Scenario 3, Description" precedes the
    // full stop.
    EXPECT_EQ(
        RefusedInputMessage("'x' is too long", "Scenario 3, Description", FieldType::String, comma),
        "'x' is too long for Scenario 3, Description.");
}

} // namespace
} // namespace korva
