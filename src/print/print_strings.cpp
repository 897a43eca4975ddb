/*
 * Maps each number of the table to its English text in one switch, so nothing is loaded at run
 * time. In a button text the ampersand marks the letter Qt takes as the button's keyboard
 * shortcut.
 */
#include "print/print_strings.h"

namespace korva {

std::string PrintString(int number) {
    switch (number) {
    case 1001:
        return "Print Preview";
    case 1002:
        return "Cancel";
    case 1003:
        return "&Close";
    case 1004:
        return "close preview";
    case 1005:
        return "&Print";
    case 1006:
        return "print document";
    case 1007:
        return "ZOOM";
    case 1008:
        return "first page";
    case 1009:
        return "previous page";
    case 1010:
        return "next page";
    case 1011:
        return "last page";
    case 1012:
        return "Printing Report.......";
    case 1013:
        return "Preparing Report.......";
    default:
        return {};
    }
}

} // namespace korva
