#pragma once
// Text in scenario data files is in the 8-bit Windows-1252 code page; the program's text is UTF-8.

#include <string>
#include <string_view>

namespace korva {

// Every byte maps to one character. The five bytes the code page leaves undefined (81, 8D, 8F,
// 90, 9D) map to the control characters of the same number, so any byte string survives a round
// trip.
std::string Windows1252ToUtf8(std::string_view bytes);

// A character the code page lacks, and a byte sequence that is not UTF-8, become "?".
std::string Utf8ToWindows1252(std::string_view text);

} // namespace korva
