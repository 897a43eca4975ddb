#pragma once
// The print engine's string table (numbers 1001 to 1013) and its messages.

#include <string>

namespace korva {

// The text of string resource `number`; empty for a number the table does not hold.
std::string PrintString(int number);

namespace PrintStrings {
constexpr int PreviewCaption = 1001;
constexpr int Cancel = 1002;
constexpr int Close = 1003;
constexpr int CloseHint = 1004;
constexpr int Print = 1005;
constexpr int PrintHint = 1006;
constexpr int Zoom = 1007;
constexpr int FirstPageHint = 1008;
constexpr int PreviousPageHint = 1009;
constexpr int NextPageHint = 1010;
constexpr int LastPageHint = 1011;
constexpr int PrintingCaption = 1012;
constexpr int PreparingCaption = 1013;
} // namespace PrintStrings

// Title of the engine's plain messages.
inline constexpr const char* kPrintMessageTitle = "KORVA";

} // namespace korva
