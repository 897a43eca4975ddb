/*
 * Small helpers the reports share, so that their fonts, file names, footer lines and start-up
 * settings agree. StartSummaryReport comes first in a report, and its result decides whether
 * anything may be drawn.
 */
#include "reports/report_decor.h"

#include <vector>

namespace korva {

std::string ReportDocumentName(const std::string& report, const std::string& dataFile) {
    // Without a separator the search gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string.
    std::string name = dataFile.substr(dataFile.find_last_of("/\\") + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot is no extension: "herd.v2.dat" becomes "herd.v2", while ".dat" stays whole.
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name.empty() ? report : report + " - " + name;
}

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
    po.DocumentName = decor.documentName;
    return po.Start();
}

std::string FirstLineOf(TKpPrintObject& po, const std::string& text, float width) {
    std::vector<std::string> lines;
    // Wraps by the current font, so select the font the line will be printed in before calling.
    po.WrapText(text, lines, 0.0f, width);
    if (lines.size() <= 1) {
        return lines.empty() ? std::string() : lines[0];
    }
    return lines[0] + " ...";
}

} // namespace korva
