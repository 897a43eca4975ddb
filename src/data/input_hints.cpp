/*
 * Builds the sentences that tell a user what input is accepted, in the user's own number and date
 * conventions. RefusedInputMessage puts the conversion error first and appends the hint from
 * AcceptedInput, which for decimal numbers comes from AcceptedNumber.
 */
#include "data/input_hints.h"

namespace korva {

std::string AcceptedNumber(const FormatSettings& format, std::string_view range,
                           std::string_view example) {
    std::string text = "Please type a number";
    if (!range.empty())
        text.append(" ").append(range);
    const char point = format.decimalSeparator;
    text.append(" with \"").append(1, point).append("\" as the decimal point");
    text.append(" and no \"$\", \"%\" or digit grouping, such as ");
    // The example is passed with ".", so "2.5" reads "2,5" under a decimal comma.
    for (const char c : example)
        text.push_back(c == '.' ? point : c);
    return text + ".";
}

std::string AcceptedInput(FieldType type, const FormatSettings& format) {
    switch (type) {
    case FieldType::Double:
        return AcceptedNumber(format);
    case FieldType::Integer:
        return "Please type a whole number, such as 120.";
    case FieldType::Date:
        // The sample goes through the same format, so it agrees with the pattern: 5/22/2006 for
        // M/d/yyyy.
        return "Please type a date as " + format.shortDate.pattern() + ", such as " +
               format.shortDate.format(DayNumberFromCivil(2006, 5, 22)) + ".";
    // Text fields get an empty hint, which RefusedInputMessage leaves out.
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return {};
}

std::string RefusedInputMessage(std::string_view conversionMessage, std::string_view where,
                                FieldType type, const FormatSettings& format) {
    std::string message(conversionMessage);
    if (!where.empty())
        message.append(" for ").append(where);
    message.append(".");
    if (const std::string accepted = AcceptedInput(type, format); !accepted.empty())
        message.append(" ").append(accepted);
    return message;
}

} // namespace korva
