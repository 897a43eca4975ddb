/*
 * Builds the records of a document page by page and hands them out again by number. The Record
 * methods wrap their arguments in a record object and pass it to AddCommand, which appends it to
 * the last page, so a page must have been started before anything is kept. Pages and records are
 * owned by the store, and the lookups return plain pointers into it. Copying a picture is the one
 * step that handles its own failures, by showing a message and recording an empty picture.
 */
#include "print/page_store.h"

#include "ports/user_prompts.h"
#include "print/print_strings.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

namespace korva {

// Takes the index of the last value, not a count: three points are six values, so lastIndex is 5
// and ValueCount becomes 6. An index of -1 gives an empty record, and 119 is cut from 120 values
// to 100.
TKpPolygon::TKpPolygon(std::uint8_t kind, const float* values, int lastIndex)
    : TKpPrintCommand(kind) {
    // Longer point lists are cut to the 50 points the record holds.
    const int count = std::clamp(lastIndex + 1, 0, MaxValues);
    // Values past the copied ones stay at the zero they were initialised with, so readers must
    // stop at ValueCount.
    for (int i = 0; i < count && values != nullptr; ++i) {
        Values[static_cast<std::size_t>(i)] = values[i];
    }
    ValueCount = values == nullptr ? 0 : count;
}

const TKpPrintCommand* TKpPageList::GetCommand(int n) const {
    // Numbers start at 1 while the vector starts at 0. With three records, 1 to 3 are valid, and 0
    // or 4 gives null instead of reading outside the vector.
    if (n < 1 || n > Count()) {
        return nullptr;
    }
    return commands_[static_cast<std::size_t>(n - 1)].get();
}

// The new page becomes the current one at once, because AddCommand writes to the last element.
// Earlier pages can then no longer receive records through the store.
void TKpPages::AddPage() {
    pages_.push_back(std::make_unique<TKpPageList>());
}

// Takes ownership in both cases: a record that has no page to go to is destroyed when this
// returns.
void TKpPages::AddCommand(std::unique_ptr<TKpPrintCommand> command) {
    if (pages_.empty()) {
        return; // nothing to add to: the record is dropped
    }
    pages_.back()->Add(std::move(command));
}

// The pointer is borrowed from the store. It stays valid while more pages are added, since the
// vector holds pointers and a page object itself does not move.
TKpPageList* TKpPages::GetPage(int n) const {
    if (n < 1 || n > Count()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(n - 1)].get();
}

// Page breaks are turned into structure here rather than stored, so a page's list does not gain a
// record for its own beginning.
void TKpPages::RecordCommand(std::uint8_t kind) {
    if (kind == PrintKind::NewPage) {
        AddPage();
        return;
    }
    AddCommand(std::make_unique<TKpPrintCommand>(kind));
}

// DrawLine passes end points in inches when it converts units, together with the line width as the
// caller gave it. It scales the width for its own drawing only after recording.
void TKpPages::RecordLine(float x1, float y1, float x2, float y2, int width) {
    AddCommand(std::make_unique<TKpLine>(x1, y1, x2, y2, static_cast<std::uint16_t>(width)));
}

// A record is appended even when the copy fails or the picture is null, so the other records keep
// their places in the sequence.
void TKpPages::RecordGraphic(const Picture* picture, float x, float y, float width, float height) {
    // The record keeps its own copy, so the caller may change or free its picture afterwards.
    // Only bitmaps and icons are copied; any other picture is kept empty and replays as nothing.
    std::unique_ptr<Picture> copy;
    try {
        if (picture != nullptr &&
            (picture->kind() == PictureKind::Bitmap || picture->kind() == PictureKind::Icon)) {
            copy = picture->clone();
            // A clone that comes back empty is treated as a failure too. The exception thrown here
            // is caught by the second handler below, which adds its text to the message.
            if (!copy) {
                throw std::runtime_error("Not enough memory for graphic.");
            }
        }
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, from which bad_alloc
        // derives. Without prompts the failure passes silently.
        if (prompts_ != nullptr) {
            prompts_->showMessage(kPrintMessageTitle,
                                  "Error in TKpGrphic: Not enough memory for graphic.");
        }
    } catch (const std::exception& error) {
        if (prompts_ != nullptr) {
            prompts_->showMessage(kPrintMessageTitle,
                                  std::string("Error in TKpGrphic: ") + error.what());
        }
    }
    // This stands outside the try block, so running out of memory for the record itself is passed
    // on to the caller.
    AddCommand(std::make_unique<TKpGraphic>(x, y, width, height, std::move(copy)));
}

void TKpPages::RecordDetail(float top, float bottom) {
    AddCommand(std::make_unique<TKpDetail>(top, bottom));
}

void TKpPages::RecordFont(const FontSpec& font) {
    AddCommand(std::make_unique<TKpFont>(font));
}

void TKpPages::RecordFooterDim(float left, float top, float right, float bottom, int showBox,
                               int lineWidth, Color fillColour) {
    // Header and footer areas share one record type, so the kind given here is what tells them
    // apart later.
    AddCommand(std::make_unique<TKpBoxDim>(PrintKind::FooterDim, left, top, right, bottom,
                                           static_cast<std::uint8_t>(showBox),
                                           static_cast<std::uint16_t>(lineWidth), fillColour));
}

void TKpPages::RecordFooterInf(int line, float y, const std::string& text, int alignment,
                               const FontSpec& font) {
    AddCommand(std::make_unique<TKpLineInf>(PrintKind::FooterInf, line, y, text,
                                            static_cast<std::uint16_t>(alignment), font));
}

void TKpPages::RecordHeaderDim(float left, float top, float right, float bottom, int showBox,
                               int lineWidth, Color fillColour) {
    AddCommand(std::make_unique<TKpBoxDim>(PrintKind::HeaderDim, left, top, right, bottom,
                                           static_cast<std::uint8_t>(showBox),
                                           static_cast<std::uint16_t>(lineWidth), fillColour));
}

void TKpPages::RecordHeaderInf(int line, float y, const std::string& text, int alignment,
                               const FontSpec& font) {
    AddCommand(std::make_unique<TKpLineInf>(PrintKind::HeaderInf, line, y, text,
                                            static_cast<std::uint16_t>(alignment), font));
}

void TKpPages::RecordLineWidth(int width) {
    AddCommand(std::make_unique<TKpLineWidth>(static_cast<std::uint16_t>(width)));
}

void TKpPages::RecordMargins(float top, float bottom, float left, float right) {
    AddCommand(std::make_unique<TKpMargins>(top, bottom, left, right));
}

// The format is stored as text without being parsed, so a bad placeholder is not noticed while
// recording.
void TKpPages::RecordPageNumber(float y, const std::string& format, int alignment,
                                const FontSpec& font, bool showTotal) {
    AddCommand(std::make_unique<TKpPageNumber>(y, format, static_cast<std::uint16_t>(alignment),
                                               font, showTotal ? 1 : 0));
}

void TKpPages::RecordTab(float x) {
    AddCommand(std::make_unique<TKpTab>(x));
}

void TKpPages::RecordSetY(float y) {
    AddCommand(std::make_unique<TKpSetY>(y));
}

// The brush colour travels with the text, separately from the records made by RecordBColor.
void TKpPages::RecordText(float x, float y, const std::string& text, Color brushColour) {
    AddCommand(std::make_unique<TKpText>(x, y, text, brushColour));
}

void TKpPages::RecordColumn(int column, float left, float width) {
    AddCommand(std::make_unique<TKpColumn>(static_cast<std::uint16_t>(column), left, width));
}

void TKpPages::RecordFColor(Color colour) {
    AddCommand(std::make_unique<TKpColor>(PrintKind::FColor, colour));
}

void TKpPages::RecordBColor(Color colour) {
    AddCommand(std::make_unique<TKpColor>(PrintKind::BColor, colour));
}

void TKpPages::RecordPColor(Color colour) {
    AddCommand(std::make_unique<TKpColor>(PrintKind::PColor, colour));
}

// The coordinates come from drawShape, already in pixels of the recording page when units are
// converted, unlike the inches of RecordLine.
void TKpPages::RecordMoveTo(float x, float y) {
    AddCommand(std::make_unique<TKpGraphicPoint>(PrintKind::MoveTo, x, y));
}

void TKpPages::RecordLineTo(float x, float y) {
    AddCommand(std::make_unique<TKpGraphicPoint>(PrintKind::LineTo, x, y));
}

void TKpPages::RecordEllipse(float left, float top, float right, float bottom) {
    AddCommand(std::make_unique<TKpRectShape>(PrintKind::Ellipse, left, top, right, bottom));
}

void TKpPages::RecordBrushStyle(BrushStyle style) {
    AddCommand(std::make_unique<TKpBrushStyle>(static_cast<std::uint8_t>(style)));
}

void TKpPages::RecordFloodFill(float x, float y, Color colour, FillStyle style) {
    AddCommand(std::make_unique<TKpFloodFill>(x, y, colour, static_cast<std::uint8_t>(style)));
}

void TKpPages::RecordFillRect(float left, float top, float right, float bottom) {
    AddCommand(std::make_unique<TKpRectShape>(PrintKind::FillRect, left, top, right, bottom));
}

void TKpPages::RecordFrameRect(float left, float top, float right, float bottom) {
    AddCommand(std::make_unique<TKpRectShape>(PrintKind::FrameRect, left, top, right, bottom));
}

// The eight values are four points in X, Y order, as DrawArc and DrawPie list them.
void TKpPages::RecordArc(const std::array<float, 8>& values) {
    AddCommand(std::make_unique<TKpPieArc>(PrintKind::Arc, values));
}

void TKpPages::RecordPie(const std::array<float, 8>& values) {
    AddCommand(std::make_unique<TKpPieArc>(PrintKind::Pie, values));
}

// The shape table passes its count minus one, and the record's constructor adds the one back. An
// empty list therefore arrives as -1 and is recorded with no values.
void TKpPages::RecordPolyLine(const float* values, int lastIndex) {
    AddCommand(std::make_unique<TKpPolygon>(PrintKind::PolyLine, values, lastIndex));
}

void TKpPages::RecordPolygon(const float* values, int lastIndex) {
    AddCommand(std::make_unique<TKpPolygon>(PrintKind::Polygon, values, lastIndex));
}

void TKpPages::RecordMeasure(int unit) {
    AddCommand(std::make_unique<TKpMeasure>(unit));
}

void TKpPages::RecordPStyle(PenStyle style) {
    AddCommand(
        std::make_unique<TKpPenSetting>(PrintKind::PStyle, static_cast<std::uint8_t>(style)));
}

void TKpPages::RecordPMode(PenMode mode) {
    AddCommand(std::make_unique<TKpPenSetting>(PrintKind::PMode, static_cast<std::uint8_t>(mode)));
}

void TKpPages::RecordFontAngle(int angle) {
    AddCommand(std::make_unique<TKpFontAngle>(angle));
}

void TKpPages::RecordColRight(float y, const std::string& text, int column) {
    AddCommand(std::make_unique<TKpColRight>(y, text, column));
}

void TKpPages::RecordWriteRight(float y, const std::string& text) {
    AddCommand(std::make_unique<TKpWriteRight>(y, text));
}

} // namespace korva
