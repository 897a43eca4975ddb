#include "reports/report_decor.h"

namespace korva {

std::string ReportCopyrightLine(DayNumber today) {
    return "KORVA Copyright (c) Korvalis. All rights reserved.  " + FormatLongDate(today);
}

FontSpec ReportFont(const char* name, int points, FontStyles style, Color colour) {
    FontSpec font;
    font.name = name;
    font.size = points;
    font.style = style;
    font.color = colour;
    return font;
}

} // namespace korva
