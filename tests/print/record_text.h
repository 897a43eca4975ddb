/*
 * Formats page records by looking at their Kind, casting to the matching record type and joining
 * its fields with spaces. The overload for a page does this for its records in order, and
 * describeFrom drops the leading ones a test does not care about. Test expectations repeat these
 * strings literally, so a change of wording or field order here breaks them.
 */
#pragma once
// Recorded commands written out as short texts, so tests compare whole sequences at a glance.

#include "print/page_store.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace korva::test {

inline std::string num(float v) {
    std::ostringstream s;
    s << std::setprecision(6) << v;
    return s.str();
}

// The casts are unchecked: a record must have been built with the type that belongs to its Kind,
// otherwise fields are read that do not exist.
inline std::string describe(const TKpPrintCommand& c) {
    switch (c.Kind) {
    case PrintKind::Line: {
        const auto& r = static_cast<const TKpLine&>(c);
        return "Line " + num(r.X1) + " " + num(r.Y1) + " " + num(r.X2) + " " + num(r.Y2) + " w" +
               std::to_string(r.Width);
    }
    case PrintKind::Graphic: {
        const auto& r = static_cast<const TKpGraphic&>(c);
        return "Graphic " + num(r.X) + " " + num(r.Y) + " " + num(r.Width) + " " + num(r.Height) +
               (r.Picture ? " picture" : " empty");
    }
    case PrintKind::Detail: {
        const auto& r = static_cast<const TKpDetail&>(c);
        return "Detail " + num(r.Top) + " " + num(r.Bottom);
    }
    case PrintKind::Font: {
        // The style is printed as its number, so bold alone appears as "s1", and the colour in
        // decimal, so red is "c255".
        const auto& f = static_cast<const TKpFont&>(c).Font;
        return "Font " + f.name + " " + std::to_string(f.size) + " s" + std::to_string(f.style) +
               " c" + std::to_string(f.color);
    }
    case PrintKind::LineWidth:
        return "LineWidth " + std::to_string(static_cast<const TKpLineWidth&>(c).Width);
    case PrintKind::Margins: {
        const auto& r = static_cast<const TKpMargins&>(c);
        // The order is top, bottom, left, right, unlike FillRect below, which prints left, top,
        // right, bottom.
        return "Margins " + num(r.Top) + " " + num(r.Bottom) + " " + num(r.Left) + " " +
               num(r.Right);
    }
    case PrintKind::Tab:
        return "Tab " + num(static_cast<const TKpTab&>(c).X);
    case PrintKind::SetY:
        return "SetY " + num(static_cast<const TKpSetY&>(c).Y);
    case PrintKind::Text: {
        const auto& r = static_cast<const TKpText&>(c);
        return "Text " + num(r.X) + " " + num(r.Y) + " " + r.Text + " c" +
               std::to_string(r.BrushColour);
    }
    case PrintKind::FColor:
        return "FColor " + std::to_string(static_cast<const TKpColor&>(c).Colour);
    case PrintKind::BColor:
        return "BColor " + std::to_string(static_cast<const TKpColor&>(c).Colour);
    case PrintKind::PColor:
        return "PColor " + std::to_string(static_cast<const TKpColor&>(c).Colour);
    case PrintKind::MoveTo:
    // Both kinds share one record type, so only Kind can tell which word to print.
    case PrintKind::LineTo: {
        const auto& r = static_cast<const TKpGraphicPoint&>(c);
        return std::string(c.Kind == PrintKind::MoveTo ? "MoveTo " : "LineTo ") + num(r.X) + " " +
               num(r.Y);
    }
    case PrintKind::FillRect: {
        const auto& r = static_cast<const TKpRectShape&>(c);
        return "FillRect " + num(r.Left) + " " + num(r.Top) + " " + num(r.Right) + " " +
               num(r.Bottom);
    }
    case PrintKind::Measure:
        return "Measure " + std::to_string(static_cast<const TKpMeasure&>(c).Unit);
    case PrintKind::FontAngle:
        return "FontAngle " + std::to_string(static_cast<const TKpFontAngle&>(c).Angle);
    default:
        // Kinds without a case show just their number. Any data they carry is lost in the text, so
        // a test of such fields must cast the record itself.
        return "Kind " + std::to_string(c.Kind);
    }
}

inline std::vector<std::string> describe(const TKpPageList& page) {
    std::vector<std::string> out;
    // Records count from 1 and GetCommand returns null past the end, so the loop must stop at
    // Count before the dereference.
    for (int i = 1; i <= page.Count(); ++i) {
        out.push_back(describe(*page.GetCommand(i)));
    }
    return out;
}

// The records of a page from record `first` (1-based) on.
inline std::vector<std::string> describeFrom(const TKpPageList& page, int first) {
    // `first` must lie between 1 and the record count plus one. On a page of two records, 3 gives
    // an empty list.
    std::vector<std::string> all = describe(page);
    return std::vector<std::string>(all.begin() + (first - 1), all.end());
}

} // namespace korva::test
