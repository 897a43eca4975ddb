#pragma once
// What a refused text should have been, said the same way in every message that refuses one:
// "'1,07' is not a valid floating point value for Scenario 2, Purchase Price ($/lb). Please type a
// number with "." as the decimal point and no "$", "%" or digit grouping, such as 1.07."

#include "data/format_settings.h"
#include "data/record_set.h"

#include <string>
#include <string_view>

namespace korva {

// "Please type a number[ <range>] with "." as the decimal point and no "$", "%" or digit
// grouping, such as <example>." (the user's decimal separator in place of ".").
std::string AcceptedNumber(const FormatSettings& format, std::string_view range = {},
                           std::string_view example = "1.07");

// What a field of `type` accepts: a number as above, a whole number, or a date in the user's
// order ("Please type a date as M/d/yyyy, such as 5/22/2006."); "" for text fields.
std::string AcceptedInput(FieldType type, const FormatSettings& format);

// The message for a text a field refused: the conversion's own message, where it was typed
// ("Scenario 2, Purchase Price ($/lb)"; left out when empty) and what the field accepts.
std::string RefusedInputMessage(std::string_view conversionMessage, std::string_view where,
                                FieldType type, const FormatSettings& format);

} // namespace korva
