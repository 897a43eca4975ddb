#pragma once
// Number display and entry. Every number the program shows goes through FormatFloat, which lays
// a value out by a display pattern: a small picture of the text, in which digit placeholders
// stand for the value's digits and every other character stands for itself. The pattern's
// characters:
//   "0"  a digit that is always shown          "#"  a digit shown only when significant
//   ","  thousands grouping (anywhere before the decimal point)
//   "."  the decimal point (shown as decimalSeparator)
//   ";"  sections: positive;negative;zero. The negative section formats the magnitude without a
//        sign; an empty or missing negative or zero section falls back to the positive one (a
//        negative value then gets a leading "-").
//   anything else ("$", "%", letters, '...' or "..." quoted text) is copied as it stands; "%"
//   does not scale the value.
// Values are rounded to the shown digits, halves away from zero, after reducing them to 15
// significant digits, so 1.005 shows as "1.01" with "0.00".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korva {

// The thousands separator defaults to ',' (or '.' when the decimal separator is ',').
std::string FormatFloat(std::string_view pattern, double value, char decimalSeparator = '.',
                        char thousandSeparator = 0);

// General number format: up to 15 significant digits, trailing zeros dropped, no grouping
// (1195, 872.5, 0.1, 1E20, 1E-7).
std::string FormatGeneral(double value, char decimalSeparator = '.');

// Text to number as typed by the user: optional blanks around, optional sign, digits with at most
// one decimalSeparator, optional exponent ("1.5E3"). Anything else, or an empty text, gives
// nullopt.
std::optional<double> ParseDouble(std::string_view text, char decimalSeparator = '.');

// A whole number in 32-bit range, optional blanks around and an optional sign.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// A seed of the random numbers as the user types it (Simulation Options, the settings file): a
// whole number from 0 to 4294967295 in digits only, without sign or blanks. Anything else, or an
// empty text, gives nullopt.
std::optional<std::uint32_t> ParseSeedText(std::string_view text);

} // namespace korva
