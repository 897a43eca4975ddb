#pragma once
// The user's number and date conventions, handed to the core by the program (from the locale) and
// pinned by tests to "." and "M/d/yyyy".

#include "data/dates.h"

namespace korva {

struct FormatSettings {
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    DateFormat shortDate{"M/d/yyyy"};

    bool operator==(const FormatSettings&) const = default;
};

} // namespace korva
