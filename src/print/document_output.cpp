// TKpPrintObject: starting and finishing a document, page ends, printing the recorded pages, the
// printer's paper settings and the progress window.
#include "ports/user_prompts.h"
#include "print/page_number_format.h"
#include "print/print_object.h"
#include "print/print_strings.h"
#include "print/utf8_text.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace korva {

namespace {

// The copy kept here and the recorded one are cut at the same limit, so both hold the same text.
constexpr std::size_t kLayoutTextLimit = 240;

PreviewTexts previewTexts() {
    using namespace PrintStrings;
    PreviewTexts texts;
    texts.caption = PrintString(PreviewCaption);
    texts.closeCaption = PrintString(Close);
    texts.closeHint = PrintString(CloseHint);
    texts.printCaption = PrintString(Print);
    texts.printHint = PrintString(PrintHint);
    texts.zoomLabel = PrintString(Zoom);
    texts.firstHint = PrintString(FirstPageHint);
    texts.previousHint = PrintString(PreviousPageHint);
    texts.nextHint = PrintString(NextPageHint);
    texts.lastHint = PrintString(LastPageHint);
    return texts;
}

} // namespace

// Opens a document in one of two modes. With a TargetCanvas the output goes straight to it;
// otherwise it is drawn on the preview's image and recorded as pages for Quit to show or print.
// The second mode needs an installed printer even for a preview. Both failures return before
// active_ is set, so later calls that check it do nothing.
bool TKpPrintObject::Start() {
    canvasMode_ = TargetCanvas != nullptr;
    marginsSet_ = false;
    Printer* p = printer();
    const bool printerInstalled = p != nullptr && p->printerCount() > 0;
    if (!canvasMode_ && !printerInstalled) {
        showMessage("There are no printers installed.");
        return false;
    }
    if (!canvasMode_) {
        preview_ = platform_ != nullptr ? platform_->createPreview() : nullptr;
        if (!preview_ || preview_->GetImage() == nullptr) {
            preview_.reset();
            showMessage("Error finding preview image.");
            return false;
        }
        preview_->SetTexts(previewTexts());
    }
    // Set before the paper is applied, because ApplyPrinterPaper(false) returns at once while the
    // object is inactive.
    active_ = true;
    if (printerInstalled) {
        // Read before the report's own paper replaces it; Quit hands it back to the printer.
        savedPaper_ = p->deviceMode();
        paperSaved_ = true;
        ApplyPrinterPaper(false);
    }
    const PaperSizeEntry& paper = paperSizeEntry(PaperSize);
    document_.PaperWidthInches = paper.width;
    document_.PaperHeightInches = paper.height;

    previewGeometry_ = !canvasMode_;
    if (previewGeometry_) {
        targetImage_ = preview_->GetImage();
        canvas_ = targetImage_;
    }
    if (!canvasMode_) {
        document_.ActivePages = std::make_unique<TKpPages>(prompts());
        document_.ActivePages->AddPage();
        // The range covers just the first page for now; Quit widens it to the whole recording.
        document_.ActivePages->PrintFrom = 1;
        document_.ActivePages->PrintTo = 1;
    }
    recording_ = !canvasMode_;
    document_.PageCount = 1;
    scale_ = 1.0f;
    fontDepth_ = 0;
    yDepth_ = 0;
    fontAngle_ = 0;

    if (!canvasMode_ && ShowProgress && platform_ != nullptr) {
        progress_ = platform_->createProgress(*this);
        if (progress_) {
            // Registered only while a progress window exists; closeProgress takes it out again.
            document_.ActivePrintObject = this;
            progress_->OpenForPreparation(
                {ProgressFormColor, ProgressTextColor, ShowCancelBtn, progressBarMax_,
                 PrintString(PrintStrings::PreparingCaption), PrintString(PrintStrings::Cancel)});
            progress_->SetBarPosition(0);
            progressShown_ = true;
            printingPhase_ = false;
        }
    }

    if (canvasMode_) {
        canvas_ = TargetCanvas;
        marginTop_ = marginBottom_ = marginLeft_ = marginRight_ = 0;
    } else {
        preview_->SetOrientation(static_cast<int>(Orientation));
        preview_->SetPrintObject(this);
        SetTargetImage(preview_->GetImage());
    }
    RefreshMetrics();
    pageNumberFormat_.clear();

    // The default margins are the printable area, in inches whatever the unit.
    const MeasureType measurement = measurement_;
    // SetMargins is given inches here, so the unit is switched for the call and put back after it.
    // Bottom and right are positions from the top and left edges, not widths: on a page 11 inches
    // high with 50 unprintable pixels at 200 per inch, the bottom margin is 11 - 0.25 = 10.75.
    measurement_ = mtInches;
    SetMargins(
        static_cast<float>(static_cast<double>(offsetTop_) / ppiY_),
        pageHeightInches_ - static_cast<float>(static_cast<double>(unprintableBottom_) / ppiY_),
        static_cast<float>(static_cast<double>(offsetLeft_) / ppiX_),
        pageWidthInches_ - static_cast<float>(static_cast<double>(unprintableRight_) / ppiX_));
    measurement_ = measurement;

    // Clearing the text is enough to switch a line off, since drawPageEnd skips lines with empty
    // text.
    for (auto& line : headerLines_) {
        line.text.clear();
    }
    for (auto& line : footerLines_) {
        line.text.clear();
    }
    headerBox_ = PageEndBox{};
    footerBox_ = PageEndBox{};
    tab_ = 0.0f;
    currentY_ = 0.0f;
    currentX_ = 0.0f;
    // Passing the flag its own value leaves the setting as it is but, unlike a plain assignment,
    // lets the recording start with it.
    SetAutomaticPaging(automaticPaging_);
    return true;
}

// Automatic paging is held off while the handler runs, so text it writes low on the page cannot
// start another page end from inside this one. The former setting is put back afterwards.
void TKpPrintObject::DoNewPage() {
    const bool paging = automaticPaging_;
    SetAutomaticPaging(false);
    fire(OnNewPage);
    SetAutomaticPaging(paging);
}

void TKpPrintObject::DoAfterNewPage() {
    const bool paging = automaticPaging_;
    SetAutomaticPaging(false);
    fire(AfterNewPage);
    SetAutomaticPaging(paging);
}

// Finishes the current page and begins the next. While recording, the break becomes a command and
// the page count grows; while printing, the printer feeds a sheet if AutoPageFeed is set; during a
// preview replay neither happens. The font is saved around it all, as the page ends and the
// handlers may change it.
void TKpPrintObject::NewPage() {
    if (canvasMode_ || !active_) {
        return;
    }
    const float y = currentY_;
    SaveFont();
    // The page ends and OnNewPage come before the break, because they draw on the page that is
    // just ending.
    DrawHeader();
    DrawFooter();
    DrawPageNumber();
    DoNewPage();
    if (recording_) {
        if (document_.ActivePages) {
            document_.ActivePages->RecordCommand(PrintKind::NewPage);
        }
        ++document_.PageCount;
        // Sits one line above the detail area while AfterNewPage runs, so a handler that first
        // moves down a line lands on detailTop_: 1.0 with a line height of 0.2 gives 0.8.
        currentY_ = detailTop_ - LineHeight();
        currentX_ = leftMarginInches();
    } else if (!previewGeometry_ && AutoPageFeed) {
        if (Printer* p = printer()) {
            p->newPage();
        }
        currentY_ = detailTop_ - LineHeight();
        currentX_ = leftMarginInches();
    }
    DoAfterNewPage();
    // Without recording or automatic paging the caller places its own output, so it gets back the
    // height it had before the break.
    if (recording_ || automaticPaging_) {
        TopOfPage();
    } else {
        SetY(y);
    }
    RestoreFont();
}

void TKpPrintObject::TopOfPage() {
    if (!active_) {
        return;
    }
    // The jump is recorded as well as carried out, so a replay returns to the same place.
    if (TKpPages* pages = recorder()) {
        pages->RecordCommand(PrintKind::TopOfPage);
    }
    currentY_ = detailTop_;
    currentX_ = leftMarginInches();
}

// ---- Page ends -----------------------------------------------------------------------------

void TKpPrintObject::writeAligned(const PageEndLine& line, const PageEndBox& box) {
    // Places the text by its width in the canvas's current font, so the caller must have set the
    // line's font first. In a box from 1.0 to 7.0, a text 1.0 wide starts at 4.0 - 0.5 = 3.5 when
    // centred (1), at 6.0 when right-aligned (2), and at 1.0 for any other value.
    switch (line.alignment) {
    case 1: {
        const int half = canvas_->textWidth(line.text) / 2;
        WriteAt(line.text, box.x1 + (box.x2 - box.x1) / 2 - pixelsToUnitX(half), line.y);
        break;
    }
    case 2:
        WriteAt(line.text, box.x2 - pixelsToUnitX(canvas_->textWidth(line.text)), line.y);
        break;
    default:
        WriteAt(line.text, box.x1, line.y);
        break;
    }
}

// Draws the box, if shown, and then the lines that have text, for the header or the footer. The
// footer saves the font before its box and the header after it; either way the one RestoreFont at
// the end matches a single SaveFont, so keep the two in balance.
void TKpPrintObject::drawPageEnd(bool header) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    const PageEndBox& box = header ? headerBox_ : footerBox_;
    const auto& lines = header ? headerLines_ : footerLines_;
    if (!header) {
        SaveFont();
    }
    if (box.shown) {
        // Black and the system colours are drawn as a frame; a real colour as a shaded box.
        if (box.colour < 1) {
            DrawBox(box.lineWidth, box.x1, box.y1, box.x2, box.y2);
        } else {
            DrawShadedBox(box.lineWidth, box.colour, box.x1, box.y1, box.x2, box.y2);
        }
    }
    if (header) {
        SaveFont();
    }
    const bool paging = automaticPaging_;
    if (!header) {
        automaticPaging_ = false; // held off without recording while the footer is written
    }
    for (const PageEndLine& line : lines) {
        if (!line.text.empty()) {
            SetFont(line.font);
            writeAligned(line, box);
        }
    }
    if (!header) {
        automaticPaging_ = paging;
    }
    RestoreFont();
}

void TKpPrintObject::DrawHeader() {
    drawPageEnd(true);
}

void TKpPrintObject::DrawFooter() {
    drawPageEnd(false);
}

// The total is PageCount at the moment of the call. While pages are still being recorded it is the
// count so far, so the first page gets " of 1" then, whatever the final length.
std::string TKpPrintObject::pageNumberText(int pageNumber) const {
    std::string text = FormatPageNumber(pageNumberFormat_, pageNumber);
    if (ShowTotalPages) {
        text += " of " + std::to_string(document_.PageCount);
    }
    return text;
}

void TKpPrintObject::DrawPageNumber() {
    if (!active_ || canvas_ == nullptr || !PrintPageNumbers || pageNumberFormat_.empty()) {
        return;
    }
    int n = 1;
    // On the preview the number comes from the page it is showing, in a print job from the
    // printer; 1 is used when there is neither.
    if (previewGeometry_) {
        n = preview_ ? preview_->GetPageNumber() : 1;
    } else if (Printer* p = printer()) {
        n = p->pageNumber();
    }
    std::string text;
    // A format that cannot be applied costs only the number, not the page. The return comes before
    // SaveFont and the paging change, so there is nothing to undo.
    try {
        text = pageNumberText(n);
    } catch (const std::exception&) {
        showMessage("Error in page number formatting.");
        return;
    }
    SaveFont();
    // Must precede the right-aligned case below, which measures the text in the current font.
    SetFont(pageNumberFont_);
    const bool paging = automaticPaging_;
    SetAutomaticPaging(false);
    if (TKpPages* pages = recorder()) {
        pages->RecordCommand(PrintKind::PageNumberMarker);
    }
    switch (pageNumberAlignment_) {
    case 1:
        WriteCentered(text, pageNumberY_);
        break;
    case 2:
        // marginRight_ is a position counted from the left edge, so subtracting the text width
        // makes the number end exactly there.
        WriteAt(text, marginInUnit(marginRight_) - pixelsToUnitX(canvas_->textWidth(text)),
                pageNumberY_);
        break;
    default:
        WriteAt(text, marginInUnit(marginLeft_), pageNumberY_);
        break;
    }
    SetAutomaticPaging(paging);
    RestoreFont();
}

// The box is kept in the caller's unit for drawing now, but recorded in inches, so the recording
// does not depend on the unit in force when it is replayed.
void TKpPrintObject::SetHeaderBox(bool shown, int lineWidth, float x1, float y1, float x2, float y2,
                                  Color colour) {
    if (!active_) {
        return;
    }
    headerBox_ = {shown, lineWidth, colour, x1, y1, x2, y2};
    if (TKpPages* pages = recorder()) {
        pages->RecordHeaderDim(toInchesX(x1), toInchesY(y1), toInchesX(x2), toInchesY(y2),
                               shown ? 1 : 0, lineWidth, colour);
    }
}

void TKpPrintObject::SetFooterBox(bool shown, int lineWidth, float x1, float y1, float x2, float y2,
                                  Color colour) {
    if (!active_) {
        return;
    }
    footerBox_ = {shown, lineWidth, colour, x1, y1, x2, y2};
    if (TKpPages* pages = recorder()) {
        pages->RecordFooterDim(toInchesX(x1), toInchesY(y1), toInchesX(x2), toInchesY(y2),
                               shown ? 1 : 0, lineWidth, colour);
    }
}

// Lines are numbered from 1; an index outside the array is ignored. As with the boxes, the height
// is kept in the caller's unit here and recorded in inches.
void TKpPrintObject::SetHeaderLine(int index, const std::string& text, float y, int alignment,
                                   const FontSpec& font) {
    if (!active_ || index < 1 || index > static_cast<int>(headerLines_.size())) {
        return;
    }
    headerLines_[static_cast<std::size_t>(index - 1)] = {leftChars(text, kLayoutTextLimit), y,
                                                         alignment, font};
    if (TKpPages* pages = recorder()) {
        pages->RecordHeaderInf(index, toInchesY(y), leftChars(text, kLayoutTextLimit), alignment,
                               font);
    }
}

void TKpPrintObject::SetFooterLine(int index, const std::string& text, float y, int alignment,
                                   const FontSpec& font) {
    if (!active_ || index < 1 || index > static_cast<int>(footerLines_.size())) {
        return;
    }
    footerLines_[static_cast<std::size_t>(index - 1)] = {leftChars(text, kLayoutTextLimit), y,
                                                         alignment, font};
    if (TKpPages* pages = recorder()) {
        pages->RecordFooterInf(index, toInchesY(y), leftChars(text, kLayoutTextLimit), alignment,
                               font);
    }
}

// An empty format turns the numbers off, as DrawPageNumber then returns at once. This also
// overwrites the ShowTotalPages setting.
void TKpPrintObject::SetPageNumbers(const std::string& format, int alignment, float y,
                                    bool showTotal, const FontSpec& font) {
    if (!active_) {
        return;
    }
    pageNumberFormat_ = leftChars(format, kLayoutTextLimit);
    pageNumberY_ = y;
    pageNumberAlignment_ = alignment;
    pageNumberFont_ = font;
    ShowTotalPages = showTotal;
    if (TKpPages* pages = recorder()) {
        pages->RecordPageNumber(toInchesY(y), pageNumberFormat_, alignment, font, showTotal);
    }
}

// Resets the lines completely, fonts and alignment included, where Start only empties their texts.
// The boxes are left alone; Start resets those.
void TKpPrintObject::clearLayout() {
    for (auto& line : headerLines_) {
        line = PageEndLine{};
    }
    for (auto& line : footerLines_) {
        line = PageEndLine{};
    }
    columns_ = {};
    pageNumberFormat_.clear();
}

// ---- Finishing -----------------------------------------------------------------------------

void TKpPrintObject::closeProgress() {
    progress_.reset();
    progressShown_ = false;
    // Another object may have registered itself meanwhile, so only this one's own entry is
    // removed.
    if (document_.ActivePrintObject == this) {
        document_.ActivePrintObject = nullptr;
    }
}

// Ends the document: completes the last page, stops recording, shows or prints the pages, then
// releases them. Each stage catches its own exceptions and reports them, so a failure in one does
// not keep the later ones from running. In canvas mode there are no pages, and only the borrowed
// canvas is let go.
void TKpPrintObject::Quit() {
    if (canvasMode_) {
        // Cleared so that the next Start uses the preview again unless a new target is set.
        TargetCanvas = nullptr;
        active_ = false;
        canvas_ = nullptr;
        return;
    }
    if (active_) {
        try {
            // NewPage does this for the earlier pages; no break follows the last one, so it is
            // done here.
            DrawHeader();
            DrawFooter();
            DrawPageNumber();
            DoNewPage();
        } catch (const std::exception&) {
            showMessage("Error in completing last page.");
        }
        try {
            // Recording has to stop before the pages are replayed, or the replay would be added to
            // them.
            recording_ = false;
            closeProgress();
            if (document_.ActivePages) {
                document_.ActivePages->PrintFrom = 1;
                document_.ActivePages->PrintTo = document_.ActivePages->Count();
            }
        } catch (const std::exception&) {
            showMessage("Error preparing final report.");
        }
        const bool paging = automaticPaging_;
        // The page breaks are already fixed in the recording, so automatic paging must not add
        // more during the replay. The unit goes to inches because recorded positions are in
        // inches; both settings are put back afterwards.
        automaticPaging_ = false;
        SetFontAngle(0);
        const MeasureType measurement = measurement_;
        measurement_ = mtInches;
        try {
            if (Preview) {
                ShowPreview();
            } else {
                PrintRecordedPages();
            }
        } catch (const std::exception&) {
            showMessage("Error showing/printing final report.");
        }
        measurement_ = measurement;
        automaticPaging_ = paging;
    } else {
        closeProgress();
    }
    try {
        clearLayout();
        SetTab(0.0f);
        preview_.reset();
        document_.ActivePages.reset();
        // These pointed to the image of the preview just destroyed and must not outlive it.
        targetImage_ = nullptr;
        canvas_ = nullptr;
    } catch (const std::exception&) {
        showMessage("Error cleaning up report pages.");
    }
    // Cleared only now, since printing and the drawing of page ends do nothing while the object is
    // inactive.
    active_ = false;
    recording_ = false;
    if (paperSaved_) {
        ApplyPrinterPaper(true);
        paperSaved_ = false;
    }
    // Fired last, after the printer has its old paper back, and also when Start had failed. Canvas
    // mode returns earlier and does not fire it.
    fire(PrintDone);
}

void TKpPrintObject::ShowPreview() {
    if (!preview_) {
        return;
    }
    if (previewGeometry_) {
        preview_->SetStartZoom(static_cast<int>(StartPercent));
    }
    // Quit destroys the preview and the pages right after this returns, so the window must be
    // finished with them by then.
    preview_->ShowModal();
}

// Applying the report's paper needs an open document, but restoring does not: Quit restores after
// it has cleared active_.
void TKpPrintObject::ApplyPrinterPaper(bool restore) {
    Printer* p = printer();
    if (p == nullptr || p->printerCount() == 0 || (!restore && !active_)) {
        return;
    }
    DeviceMode mode = p->deviceMode();
    if (restore) {
        mode = savedPaper_;
    } else {
        mode.paperCode = paperSizeEntry(PaperSize).code;
        mode.orientation = Orientation == poLandscape ? 2 : 1;
    }
    p->setDeviceMode(mode);
}

// Replays the chosen pages onto the printer's canvas. The early returns leave before the drawing
// state is switched over to the printer; from then on every way out goes through `finish`, which
// switches it back so the preview can go on.
void TKpPrintObject::PrintRecordedPages() {
    Printer* p = printer();
    TKpPages* pages = document_.ActivePages.get();
    if (p == nullptr || pages == nullptr) {
        return;
    }
    automaticPaging_ = false;
    if (active_) {
        ApplyPrinterPaper(false);
    }
    // Before the print dialog, which proposes a file under this name for the PDF printer.
    p->setDocumentName(DocumentName.empty() ? Title : DocumentName);
    if (ShowPrintDialog) {
        if (!preview_ || !preview_->ChoosePrintRange()) {
            return;
        }
    }
    // The range is clamped to the pages that exist: 0 to 99 in a document of 5 pages prints 1 to
    // 5. A reversed range such as 4 to 2, or an empty document, prints nothing.
    const int from = std::max(1, static_cast<int>(pages->PrintFrom));
    const int to = std::min(pages->Count(), static_cast<int>(pages->PrintTo));
    if (from > to) {
        return;
    }
    // A cancelled print job ends the job only; the document stays open for the preview.
    const bool wasActive = active_;
    // From here output counts as printer output, so page numbers come from the printer instead of
    // the preview.
    previewGeometry_ = false;
    // Each page's share of the bar: three pages give 33.33, shown as 33, 67 and 100. Summing the
    // fraction and rounding only for display keeps the error from building up.
    const float step = 100.0f / static_cast<float>(to - from + 1);
    float progress = 0.0f;
    if (ShowProgress && platform_ != nullptr) {
        progress_ = platform_->createProgress(*this);
        if (progress_) {
            // Tells ConfirmCancel that a cancel now ends only the print job, so OnCancel is not
            // fired.
            printingPhase_ = true;
            progress_->OpenForPrinting(PrintString(PrintStrings::PrintingCaption),
                                       PrintString(PrintStrings::Cancel));
            progress_->SetBarPosition(0);
            document_.ActivePrintObject = this;
            progressShown_ = true;
        }
    }
    Canvas* const remembered = canvas_;
    // Runs after a refused job, after an exception and after a normal end. The canvas and the
    // geometry flag are put back before the metrics are refreshed, so that these are worked out
    // for the preview.
    const auto finish = [&] {
        canvas_ = remembered;
        closeProgress();
        printingPhase_ = false;
        previewGeometry_ = true;
        canvasMode_ = false;
        RefreshMetrics(); // back to the preview page's resolution and size
        if (wasActive) {
            active_ = true;
        }
    };
    // Fired before the job is begun, so it also runs when beginDoc then refuses; AfterPrint does
    // not follow in that case.
    fire(BeforePrint);
    p->setTitle(Title);
    if (!p->beginDoc()) {
        finish();
        return;
    }
    try {
        // The printer's canvas is valid only between beginDoc and endDoc, so it is fetched here,
        // and the metrics are refreshed for its resolution.
        canvas_ = &p->canvas();
        RefreshMetrics();
        fire(OnFirstPage);
        for (int i = from; i <= to; ++i) {
            // The next sheet is begun only when there is a page for it, so a cancelled job
            // does not end with an empty sheet.
            if (i > from && AutoPageFeed) {
                // Printing pages 2 to 4 feeds twice: before 3 and before 4.
                p->newPage();
                TopOfPage();
            }
            ReplayPage(pages->GetPage(i), i);
            progress += step;
            if (ShowProgress && progress_) {
                progress_->SetBarPosition(static_cast<int>(std::nearbyint(progress)));
            }
            // Lets a click on Cancel be handled between pages. ConfirmCancel may then clear
            // active_, which ends the loop once the current page has been replayed.
            platform_->processEvents();
            if (!active_) {
                break; // the user confirmed Cancel
            }
        }
        // A cancelled job comes through here too, so it is closed properly and still fires
        // OnLastPage and AfterPrint.
        fire(OnLastPage);
        if (ShowProgress && progress_) {
            progress_->SetBarPosition(100);
        }
        SetFontAngle(0);
        p->endDoc();
        fire(AfterPrint);
    } catch (...) {
        // The exception may come from AfterPrint, when the job has already ended, so endDoc is
        // called only if one is still open.
        if (p->printing()) {
            p->endDoc();
        }
        finish();
        // Passed on after the cleanup, so that a caller such as Quit can report it.
        throw;
    }
    finish();
}

// ---- Progress window -----------------------------------------------------------------------

void TKpPrintObject::UpdateProgress(int step) {
    if (active_ && ShowProgress && progress_) {
        progress_->AdvanceBar(step);
    }
}

// Asks whether to stop, with the progress window hidden meanwhile. Yes clears active_: during
// preparation that makes later page calls do nothing and Quit skip the preview and printing, while
// during printing it ends the loop and `finish` makes the document active again.
void TKpPrintObject::ConfirmCancel() {
    if (progress_) {
        progress_->Hide();
    }
    UserPrompts* p = prompts();
    // With nobody to ask, the answer counts as No and the work goes on.
    const Answer answer = p != nullptr ? p->ask("Confirm", "Abort printing?", false) : Answer::No;
    if (answer == Answer::Yes) {
        active_ = false;
        if (!printingPhase_) {
            fire(OnCancel);
        }
    }
    // Tested again because an OnCancel handler may have ended the document and closed the window.
    if (progress_) {
        progress_->Show();
    }
}

} // namespace korva
