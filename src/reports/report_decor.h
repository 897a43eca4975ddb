#pragma once
// What a report takes from the window (or the command line) that starts it besides its data: the
// document title, the logo pictures and today's date for the footer. The pictures belong to the
// caller; the print object keeps its own copy of each one it draws.

#include "data/dates.h"
#include "print/canvas.h"
#include "print/print_object.h"

#include <string>

namespace korva {

struct ReportDecor {
    std::string title;                  // print job title: the starting window's caption
    const Picture* makerLogo = nullptr; // the maker's logo; none draws no logo
    const Picture* feedLogo = nullptr;  // the feedlot logo of the analysis report
    DayNumber today = 0;                // the footer's date
    std::string documentName;           // name of a PDF file of the report, and its title
};

// The reports' names: their page headings, and the start of their files' names.
inline constexpr const char* kInputSummaryName = "Summary of Input Data";
inline constexpr const char* kRationSummaryName = "Summary of Ration";
inline constexpr const char* kScenarioAnalysisName = "Scenario Analysis";
inline constexpr const char* kRiskDriversName = "Risk Drivers";
inline constexpr const char* kMarketingPlansName = "Marketing Plans";

// The first footer line of every report.
inline constexpr const char* kReportFooterCompany = "Korvalis ";

// The name a file of a report is proposed under: the report's name, followed by the data file's
// name without its folder and extension where there is one ("Scenario Analysis - herd").
std::string ReportDocumentName(const std::string& report, const std::string& dataFile);

// The second footer line: the short name, the copyright notice and the date ("May 22, 2006").
std::string ReportCopyrightLine(DayNumber today);

// A font as the reports use them.
FontSpec ReportFont(const char* name, int points, FontStyles style = 0, Color colour = clBlack);

// Starts a summary report's document: previewed, with the print dialog and the progress window
// with its Cancel button, titled after the starting window. False when the document could not
// be started.
bool StartSummaryReport(TKpPrintObject& po, PrinterOrientation orientation,
                        const ReportDecor& decor);

// The first line of `text` wrapped to `width` inches, with " ..." when more would follow: how a
// report keeps a long description to its one line.
std::string FirstLineOf(TKpPrintObject& po, const std::string& text, float width);

} // namespace korva
