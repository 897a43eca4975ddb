/*
 * Lays the ration table, the notes and the footer on one fixed landscape page, all read from the
 * record set's current record. Rules and figures take their places from two small functions, one
 * for column edges and one for row bases, so a change there moves both together.
 * PrintRationSummary starts the document, draws the rules, then writes notes, footer, ingredient
 * rows and headings, and closes with Quit. Text comes out in the font selected last, so the order
 * of the calls matters.
 */
#include "reports/ration_summary_report.h"

#include "data/number_format.h"
#include "data/ration_table.h"

#include <string>
#include <vector>

namespace korva {

namespace {

constexpr double kRowPitch = 0.35;
// Rules lie this far above the row bases, and right-aligned figures end this far left of their
// column's edge.
constexpr double kInset = 0.02;
constexpr double kTextDrop = 0.3 * kRowPitch;
constexpr float kGridLeft = 0.9f;
constexpr float kNameColumnRight = 2.7f;
constexpr float kNameRight = 2.65f;

constexpr float kNotesLeft = 1.2f;
// Eleven lines from 5.55 at a pitch of 0.55 * 0.35 = 0.1925 put the last one at 7.475, above the
// footer at 7.85. Check that sum before raising the pitch or the number of lines.
constexpr double kNotesTop = 5.55;
constexpr double kNotesPitch = 0.55 * kRowPitch;
constexpr int kMaxNoteLines = 11;
constexpr const char* kFirstNotePrefix = "Note: ";
constexpr const char* kNotePrefix = "         ";

constexpr const char* kUnitNote = "** All feed units are in metric Tonnes ";

float f(double value) {
    return static_cast<float>(value);
}

// The price and the dry matter are red, the background rations blue, the finishing ones green.
Color columnColour(int k) {
    if (k <= 3) {
        return clRed;
    }
    return k <= 7 ? clBlue : clGreen;
}

// The fields of the current record; an empty table reads as empty names and zeros.
std::string nameText(const RecordSet& rations, int ingredient) {
    return rations.recNo() < 1 ? std::string()
                               : rations.field(IngredientNameField(ingredient)).asString();
}

double numberValue(const RecordSet& rations, int field) {
    return rations.recNo() < 1 ? 0.0 : rations.field(field).asDouble();
}

void drawTable(TKpPrintObject& po) {
    // Row 9 is one past the last ingredient, so its base closes the table: the grid runs from 1.65
    // - 0.02 = 1.63 down to 4.80 - 0.02 = 4.78.
    const float top = f(RationSummaryRowBase(0) - kInset);
    const float bottom = f(RationSummaryRowBase(9) - kInset);
    // Nested boxes: their right sides are the table's vertical rules.
    po.DrawBox(2, kGridLeft, top, kNameColumnRight, bottom);
    for (int k = 2; k <= 11; ++k) {
        po.DrawBox(2, kGridLeft, top, RationSummaryColumnEdge(k), bottom);
    }
    for (int k = 1; k <= 9; ++k) {
        const float y = f(RationSummaryRowBase(k) - kInset);
        po.MoveTo(kGridLeft, y);
        po.LineTo(RationSummaryColumnEdge(11), y);
    }
}

// Selects no font itself: the notes wrap and print in the one the caller set last.
void writeNotes(TKpPrintObject& po, const RecordSet& rations) {
    const std::string notes =
        rations.recNo() < 1 ? std::string() : rations.field(kRationNotesField).asString();
    std::vector<std::string> lines;
    po.WrapText(notes, lines, 0.0f, 8.15f);
    // Wrapped lines past the limit are left off the page. The prefix is added after wrapping, so
    // it comes on top of the 8.15 wrapping width.
    for (std::size_t i = 0; i < lines.size() && i < kMaxNoteLines; ++i) {
        po.WriteAt((i == 0 ? kFirstNotePrefix : kNotePrefix) + lines[i], kNotesLeft,
                   f(kNotesTop + static_cast<double>(i) * kNotesPitch));
    }
}

void writeIngredient(TKpPrintObject& po, const RecordSet& rations, const FormatSettings& format,
                     int n) {
    const float y = f(RationSummaryRowBase(n) + kTextDrop);
    po.SetFont(ReportFont("Times New Roman", 9, 0, clTeal));
    po.WriteRightAt(kUnitNote, 5.5f, 4.95f);
    po.WriteRightAt(nameText(rations, n) + " ", kNameRight, y);

    // The order is the column order: entry i is printed in column i + 2, so the price lands in
    // column 2, the dry matter in column 3 and ration r in column r + 4.
    std::vector<int> fields{IngredientPriceField(n), IngredientDMField(n)};
    for (int r = 0; r < kRationCount; ++r) {
        fields.push_back(RationFieldIndex(r, n));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int k = static_cast<int>(i) + 2;
        po.SetFont(ReportFont("Times New Roman", 9, 0, columnColour(k)));
        const std::string text = FormatFloat("0.00", numberValue(rations, fields[i]),
                                             format.decimalSeparator, format.thousandSeparator);
        // The text is right-aligned, so its trailing blanks hold the digits off the vertical rule.
        po.WriteRightAt(text + "  ", f(RationSummaryColumnEdge(k) - kInset), y);
    }
}

void writeHeadings(TKpPrintObject& po) {
    const float y = f(RationSummaryRowBase(0) + kTextDrop);
    po.SetFont(ReportFont("Times New Roman", 10, fsBold, clRed));
    po.WriteRightAt("Price ($/Tonne)", 3.75f, y);
    po.WriteRightAt("% DM  ", f(RationSummaryColumnEdge(3) - kInset), y);
    for (int r = 0; r < kRationCount; ++r) {
        const int k = r + 4;
        po.SetFont(ReportFont("Times New Roman", 10, fsBold, columnColour(k)));
        if (r == 0) {
            po.WriteRightAt("Backround (%) ", 6.35f, 1.35f);
        } else if (r == 4) {
            po.WriteRightAt("Finishing (%) ", 9.05f, 1.35f);
        }
        // Numbering restarts in the second group: r = 5 gives column 9 and the number 5 % 4 + 1 =
        // 2, under the finishing heading.
        po.WriteRightAt(std::to_string(r % 4 + 1) + "   ", f(RationSummaryColumnEdge(k) - kInset),
                        y);
    }
}

} // namespace

float RationSummaryColumnEdge(int k) {
    // For example, column 2 ends at 2.45 + 1.375 = 3.825 and column 11, the table's right side, at
    // 10.0125.
    return f(2.45 + 0.6875 * k);
}

float RationSummaryRowBase(int k) {
    return f(1.3 + kRowPitch * (k + 1));
}

bool PrintRationSummary(TKpPrintObject& po, const RecordSet& rations, const ReportDecor& decor) {
    if (!StartSummaryReport(po, poLandscape, decor)) {
        return false;
    }
    po.SetDetailTopBottom(0.5f, 8.0f);
    // The bar advances by one step, at the end.
    po.SetProgressBarMax(1);
    po.SetBrushColor(clWhite);
    po.SetFont(ReportFont("Times New Roman", 20));
    po.WriteCentered(kRationSummaryName, 0.65f);
    po.SetFont(ReportFont("Arial", 12));
    po.SetFont(ReportFont("Arial", 10));

    drawTable(po);
    if (decor.makerLogo != nullptr) {
        po.DrawGraphic(*decor.makerLogo, 9.0f, 0.45f, 1.0f, 0.4f);
    }
    // Has to come before the ingredient rows, which switch to a small teal or coloured Times New
    // Roman; here the Arial 10 set above still holds.
    writeNotes(po, rations);

    po.SetFont(ReportFont("Arial", 7));
    po.WriteRightAt(kReportFooterCompany, 10.0f, 7.85f);
    po.WriteRightAt(ReportCopyrightLine(decor.today), 10.0f, 8.0f);

    const FormatSettings& format = rations.formatSettings();
    for (int n = 1; n <= kIngredientCount; ++n) {
        writeIngredient(po, rations, format, n);
    }
    writeHeadings(po);
    po.UpdateProgress(1);
    po.Quit();
    return true;
}

} // namespace korva
