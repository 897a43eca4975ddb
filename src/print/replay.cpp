// TKpPrintObject: replaying a recorded page onto the current surface at the current zoom.
#include "print/print_object.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace korva {

namespace {

// The cast is not checked at run time: the caller must have matched Kind to the record type first,
// as the cases below do. A wrong pairing would read fields that are not there.
template <typename Record> const Record& as(const TKpPrintCommand& command) {
    return static_cast<const Record&>(command);
}

} // namespace

// Replays the page by calling the object's own drawing and setting operations in recorded order.
// Fonts, colours and positions set by one command stay in force for later ones, so the order
// carries meaning. A standard exception in an ordinary command is reported and the next command
// still runs; one from the paging or Y stack commands leaves this method and drops the rest of the
// page.
void TKpPrintObject::ReplayPage(const TKpPageList* page, int pageNumber) {
    // Before Start and after Quit there is no surface, and every operation is ignored then.
    if (page == nullptr || canvas_ == nullptr) {
        return;
    }
    // This comes before the first recorded command, so positions the page sets for itself are
    // applied after it.
    if (AutoPageFeed) {
        TopOfPage();
    }
    // Commands are numbered from 1. replayCommand() takes i by reference and may raise it: if a
    // page-number marker is command 5 and its text is command 7, i returns as 7 and the loop goes
    // on with 8.
    for (int i = 1; i <= page->Count(); ++i) {
        replayCommand(*page, *page->GetCommand(i), pageNumber, i);
    }
}

// Runs one command; `index` moves on past the commands the page-number step consumes.
void TKpPrintObject::replayCommand(const TKpPageList& page, const TKpPrintCommand& command,
                                   int pageNumber, int& index) {
    // Switching automatic paging and the Y stack are not caught: a failure there ends the page.
    switch (command.Kind) {
    case PrintKind::AutoPagingOn:
        SetAutomaticPaging(true);
        return;
    case PrintKind::AutoPagingOff:
        SetAutomaticPaging(false);
        return;
    case PrintKind::SaveY:
        SaveY();
        return;
    case PrintKind::RestoreY:
        RestoreY();
        return;
    default:
        break;
    }

    // Each case below sets its message before it does any work, so the handler at the end can name
    // the step that threw. It stays null for kinds that reach the default case.
    const char* failure = nullptr;
    try {
        switch (command.Kind) {
        case PrintKind::Line: {
            failure = "Error in Line Drawing command.";
            const auto& c = as<TKpLine>(command);
            DrawLine(c.Width, c.X1, c.Y1, c.X2, c.Y2);
            break;
        }
        case PrintKind::NextLine:
            failure = "Error in Next Line command.";
            NextLine();
            break;
        case PrintKind::Graphic: {
            failure = "Error in Graphics Drawing routine.";
            const auto& c = as<TKpGraphic>(command);
            // A record without a picture draws nothing and reports nothing.
            if (c.Picture) {
                DrawGraphic(*c.Picture, c.X, c.Y, c.Width, c.Height);
            }
            break;
        }
        case PrintKind::PageNumberMarker:
            failure = "Error writing page number information.";
            replayPageNumber(page, pageNumber, index);
            break;
        case PrintKind::Detail: {
            failure = "Error in Setting Detail Top/Bottom settings.";
            const auto& c = as<TKpDetail>(command);
            SetDetailTopBottom(c.Top, c.Bottom);
            break;
        }
        case PrintKind::Font:
            failure = "Error in Changing Font information";
            SetFont(as<TKpFont>(command).Font);
            break;
        case PrintKind::FooterDim: {
            failure = "Error in Setting Footer Dimensions.";
            const auto& c = as<TKpBoxDim>(command);
            // Only the value 1 turns the box on, here and for the header; ShowTotal in the
            // page-number command differs, as any value but 0 counts there.
            SetFooterBox(c.ShowBox == 1, c.LineWidth, c.Left, c.Top, c.Right, c.Bottom,
                         c.FillColour);
            break;
        }
        case PrintKind::FooterInf: {
            failure = "Error in Setting Footer Information.";
            const auto& c = as<TKpLineInf>(command);
            SetFooterLine(c.Line, c.Text, c.Y, c.Alignment, c.Font);
            break;
        }
        case PrintKind::HeaderDim: {
            failure = "Error in Setting Header Dimensions.";
            const auto& c = as<TKpBoxDim>(command);
            SetHeaderBox(c.ShowBox == 1, c.LineWidth, c.Left, c.Top, c.Right, c.Bottom,
                         c.FillColour);
            break;
        }
        case PrintKind::HeaderInf: {
            failure = "Error in Setting Header Information.";
            const auto& c = as<TKpLineInf>(command);
            SetHeaderLine(c.Line, c.Text, c.Y, c.Alignment, c.Font);
            break;
        }
        case PrintKind::LineWidth:
            failure = "Error in Setting Line Width.";
            SetScaledLineWidth(as<TKpLineWidth>(command).Width);
            break;
        case PrintKind::Margins: {
            failure = "Error in Setting Margins.";
            const auto& c = as<TKpMargins>(command);
            SetMargins(c.Top, c.Bottom, c.Left, c.Right);
            break;
        }
        case PrintKind::PageNumber: {
            failure = "Error Setting Page Number Information.";
            const auto& c = as<TKpPageNumber>(command);
            SetPageNumbers(c.Format, c.Alignment, c.Y, c.ShowTotal != 0, c.Font);
            break;
        }
        case PrintKind::Tab:
            failure = "Error Setting Tab.";
            SetTab(as<TKpTab>(command).X);
            break;
        case PrintKind::TopOfPage:
            failure = "Error Setting Top of Page.";
            TopOfPage();
            break;
        case PrintKind::SetY:
            failure = "Error Setting Vertical Position.";
            SetY(as<TKpSetY>(command).Y);
            break;
        case PrintKind::Text: {
            failure = "Error Writing Line of Text.";
            const auto& c = as<TKpText>(command);
            // The text is written with the brush colour recorded for it. The current colour is
            // read first and put back afterwards, so an earlier BColor command keeps its effect on
            // later fills.
            const Color brush = canvas_->brushColor();
            SetBrushColor(c.BrushColour);
            try {
                WriteAt(c.Text, c.X, c.Y);
            } catch (...) {
                // Restoring here as well keeps a failed write from leaking its colour into the
                // commands that follow. The rethrow lets the outer handler report the failure.
                SetBrushColor(brush);
                throw;
            }
            SetBrushColor(brush);
            break;
        }
        case PrintKind::Column: {
            failure = "Error Creating Column Setting.";
            const auto& c = as<TKpColumn>(command);
            SetColumn(c.Column, c.Left, c.Width);
            break;
        }
        case PrintKind::FColor:
            failure = "Error in Font Color change.";
            SetFontColor(as<TKpColor>(command).Colour);
            break;
        case PrintKind::BColor:
            failure = "Error in Brush Color change.";
            SetBrushColor(as<TKpColor>(command).Colour);
            break;
        case PrintKind::PColor:
            failure = "Error in Pen Color change.";
            SetPenColor(as<TKpColor>(command).Colour);
            break;
        case PrintKind::MoveTo: {
            failure = "Error in MoveTo command.";
            const auto& c = as<TKpGraphicPoint>(command);
            MoveTo(c.X, c.Y);
            break;
        }
        case PrintKind::LineTo: {
            failure = "Error in LineTo command.";
            const auto& c = as<TKpGraphicPoint>(command);
            // The record holds one point only: the line starts where earlier commands left the
            // drawing position, so it depends on the MoveTo or LineTo before it.
            LineTo(c.X, c.Y);
            break;
        }
        case PrintKind::Ellipse: {
            failure = "Error in Ellipse command.";
            const auto& c = as<TKpRectShape>(command);
            DrawEllipse(c.Left, c.Top, c.Right, c.Bottom);
            break;
        }
        case PrintKind::BrushStyle:
            failure = "Error Setting Brush Style.";
            // The cast does not test the range, so the recorded value must already be one that
            // BrushStyle defines. The fill style, pen style and pen mode below are cast the same
            // way.
            SetBrushStyle(static_cast<korva::BrushStyle>(as<TKpBrushStyle>(command).Style));
            break;
        case PrintKind::FloodFill: {
            failure = "Error in FloodFill command.";
            const auto& c = as<TKpFloodFill>(command);
            DrawFloodFill(c.Colour, static_cast<korva::FillStyle>(c.FillStyle), c.X, c.Y);
            break;
        }
        case PrintKind::FillRect: {
            failure = "Error in FillRect command.";
            const auto& c = as<TKpRectShape>(command);
            FillRect(c.Left, c.Top, c.Right, c.Bottom);
            break;
        }
        case PrintKind::FrameRect: {
            failure = "Error in FrameRect command.";
            const auto& c = as<TKpRectShape>(command);
            DrawFrameRect(c.Left, c.Top, c.Right, c.Bottom);
            break;
        }
        case PrintKind::Arc: {
            failure = "Error in Arc command.";
            const auto& c = as<TKpPieArc>(command);
            DrawArc(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3, c.X4, c.Y4);
            break;
        }
        case PrintKind::Pie: {
            failure = "Error in Pie command.";
            const auto& c = as<TKpPieArc>(command);
            DrawPie(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3, c.X4, c.Y4);
            break;
        }
        case PrintKind::PolyLine: {
            failure = "Error in PolyLine command.";
            const auto& c = as<TKpPolygon>(command);
            // The second argument is one less than ValueCount: a count of 4 passes 3. Polygon does
            // the same, so a change to this convention must cover both.
            DrawPolyLine(c.Values.data(), c.ValueCount - 1);
            break;
        }
        case PrintKind::Polygon: {
            failure = "Error in Polygon command.";
            const auto& c = as<TKpPolygon>(command);
            DrawPolygon(c.Values.data(), c.ValueCount - 1);
            break;
        }
        case PrintKind::PStyle:
            failure = "Error setting pen style.";
            SetPenStyle(static_cast<PenStyle>(as<TKpPenSetting>(command).Value));
            break;
        case PrintKind::PMode:
            failure = "Error setting pen mode.";
            SetPenMode(static_cast<PenMode>(as<TKpPenSetting>(command).Value));
            break;
        case PrintKind::FontAngle:
            failure = "Error setting font angle.";
            SetFontAngle(as<TKpFontAngle>(command).Angle);
            break;
        case PrintKind::ColRight: {
            failure = "Error writing right justified column text.";
            const auto& c = as<TKpColRight>(command);
            // The record gives a column number and no edges, so these come from column settings
            // made earlier, such as a replayed Column command.
            WriteColumnRight(c.Column, c.Text, c.Y);
            break;
        }
        case PrintKind::WriteRight: {
            failure = "Error writing right justified text.";
            const auto& c = as<TKpWriteRight>(command);
            WriteRight(c.Text, c.Y);
            break;
        }
        default:
            // The measurement unit (kind 43) is passed over so that replay stays in inches, and
            // so is any kind the recording operations never produce.
            break;
        }
    } catch (const std::exception&) {
        // Only exceptions derived from std::exception arrive here; anything else leaves the page.
        // The user sees the case's fixed text, without the exception's own words.
        if (failure != nullptr) {
            showMessage(failure);
        }
    }
}

// The number recorded while the document was laid out was provisional: write the page's own
// number, with the final page count, at the position recorded for it.
void TKpPrintObject::replayPageNumber(const TKpPageList& page, int pageNumber, int& index) {
    // The search starts right after the marker and ends at the first Text command. Tab and SetY
    // commands on the way are carried out; other kinds are passed over without being run, and they
    // count as used up.
    int j = index + 1;
    const TKpText* text = nullptr;
    for (; j <= page.Count(); ++j) {
        const TKpPrintCommand& command = *page.GetCommand(j);
        if (command.Kind == PrintKind::Tab) {
            SetTab(as<TKpTab>(command).X);
        } else if (command.Kind == PrintKind::SetY) {
            SetY(as<TKpSetY>(command).Y);
        } else if (command.Kind == PrintKind::Text) {
            text = &as<TKpText>(command);
            break;
        }
    }
    if (text == nullptr) {
        // The search has gone through the rest of the page, so moving index to the last command
        // ends the loop in ReplayPage(). It is set before the throw, which replayCommand() turns
        // into its page-number message.
        index = page.Count();
        throw std::runtime_error("no page-number text follows the marker");
    }
    // Set before writing, so that if WriteAt() throws, the recorded text is still skipped and the
    // provisional number does not appear.
    index = j;
    WriteAt(pageNumberText(pageNumber), text->X, text->Y);
}

} // namespace korva
