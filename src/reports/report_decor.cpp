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

bool StartSummaryReport(TKpPrintObject& po, PrinterOrientation orientation,
                        const ReportDecor& decor) {
    po.Orientation = orientation;
    po.Preview = true;
    po.ShowPrintDialog = true;
    po.ShowProgress = true;
    po.ShowCancelBtn = true;
    po.Title = decor.title;
    return po.Start();
}

} // namespace korva
