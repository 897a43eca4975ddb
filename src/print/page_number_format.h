#pragma once
// Page-number formats: a text with one integer placeholder such as "%d" or "Page %3d".

#include <string>

namespace korva {

// Applies `format` to `number`. Accepted: "%%", and one placeholder "%[-][width][.precision]"
// followed by d, u or x. Throws std::invalid_argument for any other placeholder or for a second
// one, since there is only the one number to give it.
std::string FormatPageNumber(const std::string& format, int number);

} // namespace korva
