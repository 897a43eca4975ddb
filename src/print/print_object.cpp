// TKpPrintObject: construction, properties, units, page metrics, margins, fonts, pens and brushes.
#include "print/print_object.h"

#include "ports/user_prompts.h"
#include "print/print_strings.h"
#include "print/whole_pixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva {

namespace {

// Whole device pixels as inches. The nearest single can lie a hair below the exact quotient, and
// inches become pixels again by truncation, which would lose a pixel: such a value is taken one
// step away from zero, so that the same pixel comes back.
float pixelsToInches(double pixels, int ppi) {
    float inches = static_cast<float>(pixels / ppi);
    // For example, 420 pixels at 600 per inch are 0.7 inches, which a float holds as about
    // 0.69999999. Times 600 that truncates to 419, so the next float up is taken, and it truncates
    // to 420.
    if (std::trunc(static_cast<double>(ppi) * inches) != pixels) {
        inches = std::nextafter(inches, pixels > 0.0 ? std::numeric_limits<float>::max()
                                                     : std::numeric_limits<float>::lowest());
    }
    return inches;
}

} // namespace

// Without a platform there is no printer and nothing is selected; DrawWhitePicture builds its
// object this way and draws on a canvas only.
TKpPrintObject::TKpPrintObject(PrintPlatform* platform) : platform_(platform) {
    if (Printer* p = printer(); p != nullptr && p->printerCount() > 0) {
        p->selectDefaultPrinter();
    }
}

// The document must not keep a pointer to a destroyed object. Only this object's own entry is
// cleared, so another print object that has since become the active one stays registered.
TKpPrintObject::~TKpPrintObject() {
    if (document_.ActivePrintObject == this) {
        document_.ActivePrintObject = nullptr;
    }
}

Printer* TKpPrintObject::printer() const {
    return platform_ != nullptr ? platform_->printer() : nullptr;
}

UserPrompts* TKpPrintObject::prompts() const {
    return platform_ != nullptr ? &platform_->prompts() : nullptr;
}

void TKpPrintObject::showMessage(const std::string& text) const {
    if (UserPrompts* p = prompts()) {
        p->showMessage(kPrintMessageTitle, text);
    }
}

void TKpPrintObject::fire(const Event& event) {
    if (event) {
        event(*this);
    }
}

// Gives the pages to record into, or null when nothing is being recorded. The setters below change
// the live state first and then use this result both as the test and as the target.
TKpPages* TKpPrintObject::recorder() const {
    return recording_ ? document_.ActivePages.get() : nullptr;
}

// ---- Units ---------------------------------------------------------------------------------

float TKpPrintObject::toInchesX(float value) const {
    // The result is in inches at full size, without the zoom. Millimetres are divided by 25.4, so
    // 50.8 gives 2; pixels lose their fraction first, so 10.9 counts as 10.
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(static_cast<double>(value) / 25.4);
    case mtPixels:
        return pixelsToInches(std::trunc(static_cast<double>(value)), ppiX_);
    default:
        return value;
    }
}

float TKpPrintObject::toInchesY(float value) const {
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(static_cast<double>(value) / 25.4);
    case mtPixels:
        return pixelsToInches(std::trunc(static_cast<double>(value)), ppiY_);
    default:
        return value;
    }
}

// The zoom is applied here, so callers pass full-size inches: 1 inch at 600 pixels per inch and a
// zoom of 0.5 gives 300.
int TKpPrintObject::inchesToPixelsX(float inches) const {
    return TruncToInt(static_cast<double>(ppiX_) * inches * scale_);
}

int TKpPrintObject::inchesToPixelsY(float inches) const {
    return TruncToInt(static_cast<double>(ppiY_) * inches * scale_);
}

// Pixel values pass through untouched, with neither zoom nor truncation; the other units go
// through inches and receive both.
float TKpPrintObject::unitToPixelsX(float value) const {
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(inchesToPixelsX(static_cast<float>(value / 25.4)));
    case mtPixels:
        return value;
    default:
        return static_cast<float>(inchesToPixelsX(value));
    }
}

float TKpPrintObject::unitToPixelsY(float value) const {
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(inchesToPixelsY(static_cast<float>(value / 25.4)));
    case mtPixels:
        return value;
    default:
        return static_cast<float>(inchesToPixelsY(value));
    }
}

// Divides by the resolution alone and leaves any zoom in the pixels, unlike marginInUnit, which
// takes it out for inches and millimetres.
float TKpPrintObject::pixelsToUnitX(int pixels) const {
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(static_cast<double>(pixels) / ppiX_ * 25.4);
    case mtPixels:
        return static_cast<float>(pixels);
    default:
        return static_cast<float>(static_cast<double>(pixels) / ppiX_);
    }
}

// Recorded shapes are in pixels of a page at the screen's resolution; on another target they
// are stretched by its resolution and the zoom. In canvas mode the values are already pixels of
// the target itself, so the reference resolution is the target's own.
int TKpPrintObject::shapeX(float value) const {
    // One resolution, the larger of the two, serves both axes, so a shape keeps its proportions
    // where they differ. The offset comes off last because it is already in device pixels and must
    // not be stretched or zoomed.
    const int ppi = std::max(ppiX_, ppiY_);
    const int reference = canvasMode_ ? ppi : kScreenPixelsPerInch;
    return TruncToInt(static_cast<double>(value) * ppi / reference * scale_) - offsetLeft_;
}

int TKpPrintObject::shapeY(float value) const {
    const int ppi = std::max(ppiX_, ppiY_);
    const int reference = canvasMode_ ? ppi : kScreenPixelsPerInch;
    return TruncToInt(static_cast<double>(value) * ppi / reference * scale_) - offsetTop_;
}

// Margins are stored in zoomed pixels, so the zoom is divided out again: 300 pixels at 600 per
// inch and a zoom of 0.5 are 1 inch.
float TKpPrintObject::leftMarginInches() const {
    return static_cast<float>(static_cast<double>(marginLeft_) / ppiX_ / scale_);
}

// In pixels the stored margin is returned as it is, with the zoom still in it; inches and
// millimetres are given at full size.
float TKpPrintObject::marginInUnit(int marginPixels) const {
    const double inches = static_cast<double>(marginPixels) / ppiX_ / scale_;
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(inches * 25.4);
    case mtPixels:
        return static_cast<float>(marginPixels);
    default:
        return static_cast<float>(inches);
    }
}

// Gives inches whatever unit is set, and ignores the zoom: 480 pixels at 96 per inch give 5.
float TKpPrintObject::PixelsToUnitsX(int pixels) const {
    return static_cast<float>(static_cast<double>(pixels) / ppiX_);
}

float TKpPrintObject::PixelsToUnitsY(int pixels) const {
    return static_cast<float>(static_cast<double>(pixels) / ppiY_);
}

// ---- Properties ----------------------------------------------------------------------------

void TKpPrintObject::SetAutomaticPaging(bool on) {
    automaticPaging_ = on;
    if (TKpPages* pages = recorder()) {
        pages->RecordCommand(on ? PrintKind::AutoPagingOn : PrintKind::AutoPagingOff);
    }
}

void TKpPrintObject::SetProgressBarMax(int maximum) {
    progressBarMax_ = static_cast<std::uint16_t>(maximum);
    if (progressShown_ && progress_) {
        progress_->SetBarMax(progressBarMax_);
    }
}

// Changes only how later values are read and returned. Positions, tab and page margins already set
// are held in inches or pixels, so they need no conversion.
void TKpPrintObject::SetMeasurement(MeasureType unit) {
    measurement_ = unit;
    if (TKpPages* pages = recorder()) {
        pages->RecordMeasure(static_cast<int>(unit));
    }
}

// ---- Metrics -------------------------------------------------------------------------------

int TKpPrintObject::printerPrintableWidth() const {
    Printer* p = printer();
    const int width = p != nullptr ? p->printableWidth() : 0;
    // SetScaledLineWidth divides by this result, so it must be at least 1 even without a printer
    // or before the page has a width.
    return width > 0 ? width : std::max(1, pageWidthPixels_);
}

// Reads resolution, offsets and page size from the current surface and then fits the margins to
// them. The order matters: the inch sizes need the resolution, the unprintable strips need the
// offsets, and the margins need all of these.
void TKpPrintObject::RefreshMetrics() {
    if (canvas_ == nullptr) {
        return;
    }
    // Both resolutions are divisors throughout the class, so a surface that reports 0 is treated
    // as having 1.
    ppiY_ = std::max(1, canvas_->pixelsPerInchY());
    ppiX_ = std::max(1, canvas_->pixelsPerInchX());
    // Only a real device page has an unprintable border; on a canvas or a preview page, positions
    // start at the very edge.
    const bool device = !canvasMode_ && !previewGeometry_;
    offsetLeft_ = device ? canvas_->printingOffsetX() : 0;
    offsetTop_ = device ? canvas_->printingOffsetY() : 0;

    int width = 0;
    int height = 0;
    if (canvasMode_) {
        // In canvas mode the right and bottom margins are the page size, so SetMargins must store
        // them before it calls this method.
        width = marginRight_;
        height = marginBottom_;
    } else if (previewGeometry_ && preview_) {
        width = preview_->GetWidth();
        height = preview_->GetHeight();
    } else {
        width = canvas_->physicalWidth();
        height = canvas_->physicalHeight();
    }
    pageWidthPixels_ = width;
    pageHeightPixels_ = height;
    pageWidthInches_ = static_cast<float>(static_cast<double>(width) / ppiX_);
    pageHeightInches_ = static_cast<float>(static_cast<double>(height) / ppiY_);

    unprintableRight_ = 0;
    unprintableBottom_ = 0;
    if (device) {
        Printer* p = printer();
        const int printableW = p != nullptr ? p->printableWidth() : width - offsetLeft_;
        const int printableH = p != nullptr ? p->printableHeight() : height - offsetTop_;
        // What remains after the left offset and the printable width is the strip on the right:
        // 5100 wide, offset 100 and 4900 printable leave 100. Without a printer the result is 0.
        unprintableRight_ = width - offsetLeft_ - printableW;
        unprintableBottom_ = height - offsetTop_ - printableH;
    }
    if (!canvasMode_ && marginsSet_) {
        // Margins that were set are worked out afresh from their inches, since the pixels held so
        // far belong to the former resolution or zoom.
        applyMargins();
    } else {
        clampMargins();
    }
}

// Keeps the margins inside the printable area. It can only move them inwards, so repeated calls
// never widen them again; that is why applyMargins starts from the stored inches each time.
void TKpPrintObject::clampMargins() {
    marginTop_ = std::max(marginTop_, offsetTop_);
    marginBottom_ = std::min(marginBottom_, drawnPageHeight() - unprintableBottom_);
    marginLeft_ = std::max(marginLeft_, offsetLeft_);
    marginRight_ = std::min(marginRight_, drawnPageWidth() - unprintableRight_);
}

// A page shown larger than full size is drawn on a larger picture: what bounds a position there
// grows with it. At full size and below, the page at full size bounds it.
int TKpPrintObject::drawnPageWidth() const {
    // A page 5100 pixels wide is bounded at 7650 with a zoom of 1.5, but still at 5100 with a zoom
    // of 0.5.
    return scale_ > 1.0f ? TruncToInt(static_cast<double>(pageWidthPixels_) * scale_)
                         : pageWidthPixels_;
}

int TKpPrintObject::drawnPageHeight() const {
    return scale_ > 1.0f ? TruncToInt(static_cast<double>(pageHeightPixels_) * scale_)
                         : pageHeightPixels_;
}

// The text is measured on the zoomed surface and brought back to full size, so 30 pixels at a zoom
// of 1.5 count as 20. The result follows the font that is set at the time of the call.
int TKpPrintObject::lineHeightPixels() const {
    if (canvas_ == nullptr) {
        return 0;
    }
    return TruncToInt(static_cast<double>(canvas_->textHeight("A")) / scale_);
}

float TKpPrintObject::LineHeight() const {
    return static_cast<float>(static_cast<double>(lineHeightPixels()) / ppiY_);
}

// The width is in inches whatever unit is set. It is cut to whole full-size pixels before the
// division, in the same way as the line height.
float TKpPrintObject::TextWidth(const std::string& text) const {
    if (canvas_ == nullptr) {
        return 0.0f;
    }
    const int pixels = TruncToInt(static_cast<double>(canvas_->textWidth(text)) / scale_);
    return static_cast<float>(static_cast<double>(pixels) / ppiX_);
}

// The zoom must not be 0, because text measures and margins are divided by it. The refresh
// recomputes margins that were set, as their pixels include the zoom.
void TKpPrintObject::SetScale(float scale) {
    scale_ = scale;
    RefreshMetrics();
}

// Only the surface changes here. Resolution, page size and margins stay those of the former one
// until RefreshMetrics runs, for instance through SetScale or SetFont.
void TKpPrintObject::SetTargetImage(Canvas* image) {
    targetImage_ = image;
    canvas_ = image;
}

// ---- Margins and positions -----------------------------------------------------------------

void TKpPrintObject::SetMargins(float top, float bottom, float left, float right) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    // When converting() is false the values are taken to be inches already, the form in which they
    // are recorded below.
    if (converting()) {
        top = toInchesY(top);
        bottom = toInchesY(bottom);
        left = toInchesX(left);
        right = toInchesX(right);
    }
    if (canvasMode_) {
        // The margins of a canvas are its page: (right, bottom) becomes the page size.
        marginTop_ = inchesToPixelsY(top);
        // DrawWhitePicture passes its picture's height and width in inches here, and they become
        // the page size in pixels. These margins are neither recorded nor kept in marginInches_.
        marginBottom_ = inchesToPixelsY(bottom);
        marginLeft_ = inchesToPixelsX(left);
        marginRight_ = inchesToPixelsX(right);
        RefreshMetrics();
        return;
    }
    if (TKpPages* pages = recorder()) {
        // Recorded before applyMargins replaces unusable values, so a 0 stays a 0 in the recording
        // and is not fixed to this surface's printable edge.
        pages->RecordMargins(top, bottom, left, right);
    }
    // Kept in inches and turned into pixels again whenever the surface or the zoom changes: a
    // page replayed without the page that set them (a print range from page 2, a zoom change on
    // page 3) keeps them, at the resolution and zoom of the surface it is drawn on.
    marginInches_ = {top, bottom, left, right};
    marginsSet_ = true;
    applyMargins();
}

void TKpPrintObject::applyMargins() {
    // These are copies: the fallbacks below change only them, and marginInches_ keeps the values
    // as given for the next surface.
    auto [top, bottom, left, right] = marginInches_;
    // Unusable values fall back to the printable area.
    if (left <= 0.0f) {
        left = static_cast<float>(static_cast<double>(offsetLeft_) / ppiX_);
    }
    if (right <= 0.0f) {
        // A right margin is a position measured from the left edge, so its fallback is the page
        // width less the strip: 8.5 inches with 150 unprintable pixels at 600 per inch gives 8.25.
        right =
            pageWidthInches_ - static_cast<float>(static_cast<double>(unprintableRight_) / ppiX_);
    }
    if (top <= 0.0f) {
        top = static_cast<float>(static_cast<double>(offsetTop_) / ppiY_);
    }
    if (bottom <= 0.0f) {
        bottom =
            pageHeightInches_ - static_cast<float>(static_cast<double>(unprintableBottom_) / ppiY_);
    }
    marginTop_ = inchesToPixelsY(top);
    marginBottom_ = inchesToPixelsY(bottom);
    marginLeft_ = inchesToPixelsX(left);
    marginRight_ = inchesToPixelsX(right);
    clampMargins();
}

void TKpPrintObject::SetDetailTopBottom(float top, float bottom) {
    if (!active_) {
        return;
    }
    if (converting()) {
        top = toInchesY(top);
        bottom = toInchesY(bottom);
    }
    detailTop_ = top;
    detailBottom_ = bottom;
    // The position starts one line above the detail area, so moving down one line lands exactly on
    // its top: top 1.0 and line height 0.2 give 0.8. The font should therefore be set first.
    currentY_ = detailTop_ - LineHeight();
    if (TKpPages* pages = recorder()) {
        pages->RecordDetail(top, bottom);
    }
}

void TKpPrintObject::SetY(float y) {
    if (!active_) {
        return;
    }
    if (converting()) {
        y = toInchesY(y);
    }
    currentY_ = y;
    if (TKpPages* pages = recorder()) {
        pages->RecordSetY(y);
    }
}

// The position is held in inches and converted on the way out. In pixels it is neither zoomed nor
// cut to a whole number.
float TKpPrintObject::GetY() const {
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(static_cast<double>(currentY_) * 25.4);
    case mtPixels:
        return static_cast<float>(static_cast<double>(currentY_) * ppiY_);
    default:
        return currentY_;
    }
}

void TKpPrintObject::SetTab(float x) {
    if (!active_) {
        return;
    }
    tab_ = converting() ? toInchesX(x) : x;
    if (TKpPages* pages = recorder()) {
        pages->RecordTab(tab_);
    }
}

void TKpPrintObject::SaveY() {
    if (canvas_ == nullptr) {
        return;
    }
    // With the stack full the position is not saved, yet the command is recorded all the same.
    if (yDepth_ < static_cast<int>(yStack_.size())) {
        yStack_[static_cast<std::size_t>(yDepth_++)] = currentY_;
    }
    if (TKpPages* pages = recorder()) {
        pages->RecordCommand(PrintKind::SaveY);
    }
}

void TKpPrintObject::RestoreY() {
    if (canvas_ == nullptr) {
        return;
    }
    // Takes back the latest saved position; with nothing saved, the current one stays.
    if (yDepth_ > 0) {
        currentY_ = yStack_[static_cast<std::size_t>(--yDepth_)];
    }
    if (TKpPages* pages = recorder()) {
        pages->RecordCommand(PrintKind::RestoreY);
    }
}

// ---- Fonts, pens, brushes ------------------------------------------------------------------

FontSpec TKpPrintObject::GetFont() const {
    return canvas_ != nullptr ? canvas_->font() : FontSpec{};
}

void TKpPrintObject::SetFont(const FontSpec& font) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    canvas_->setFont(font);
    // The canvas already has the new font when the metrics are read again from it.
    RefreshMetrics();
    if (TKpPages* pages = recorder()) {
        pages->RecordFont(font);
    }
}

void TKpPrintObject::SetFontName(const std::string& name) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    // The current font is read, changed in one field and set again, so size, colour and the rest
    // survive. The recording receives the whole font.
    FontSpec font = canvas_->font();
    font.name = name;
    canvas_->setFont(font);
    if (TKpPages* pages = recorder()) {
        pages->RecordFont(font);
    }
}

void TKpPrintObject::SetFontSize(int points) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    FontSpec font = canvas_->font();
    font.size = static_cast<std::int16_t>(points);
    canvas_->setFont(font);
    if (TKpPages* pages = recorder()) {
        pages->RecordFont(font);
    }
}

// Works without an active document, unlike the name and size setters, and records the colour
// alone.
void TKpPrintObject::SetFontColor(Color colour) {
    if (canvas_ == nullptr) {
        return;
    }
    FontSpec font = canvas_->font();
    font.color = colour;
    canvas_->setFont(font);
    if (TKpPages* pages = recorder()) {
        pages->RecordFColor(colour);
    }
}

void TKpPrintObject::SetFontAngle(int degrees) {
    if (!active_) {
        return;
    }
    // The angle is only remembered here; the canvas font is not touched.
    fontAngle_ = degrees;
    if (TKpPages* pages = recorder()) {
        pages->RecordFontAngle(degrees);
    }
}

void TKpPrintObject::SaveFont() {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    // Beyond ten nested saves further saves are ignored.
    if (fontDepth_ < static_cast<int>(fontStack_.size())) {
        // Saving is not recorded. RestoreFont goes through SetFont, which records the font that
        // comes back, so a recording needs no stack of its own.
        fontStack_[static_cast<std::size_t>(fontDepth_++)] = canvas_->font();
    }
}

void TKpPrintObject::RestoreFont() {
    if (!active_ || fontDepth_ < 1) {
        return;
    }
    const FontSpec font = fontStack_[static_cast<std::size_t>(fontDepth_ - 1)];
    SetFont(font);
    --fontDepth_;
}

void TKpPrintObject::SetPenColor(Color colour) {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->setPenColor(colour);
    if (TKpPages* pages = recorder()) {
        pages->RecordPColor(colour);
    }
}

void TKpPrintObject::SetPenStyle(PenStyle style) {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->setPenStyle(style);
    if (TKpPages* pages = recorder()) {
        pages->RecordPStyle(style);
    }
}

void TKpPrintObject::SetPenMode(PenMode mode) {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->setPenMode(mode);
    if (TKpPages* pages = recorder()) {
        pages->RecordPMode(mode);
    }
}

// The width goes to the pen as given, with no regard to zoom or page size; SetScaledLineWidth is
// the one that adapts it.
void TKpPrintObject::SetLineWidth(int width) {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->setPenWidth(width);
    if (TKpPages* pages = recorder()) {
        pages->RecordLineWidth(width);
    }
}

// A recorded width is in printer pixels: on the preview page it is drawn proportionally smaller.
void TKpPrintObject::SetScaledLineWidth(int width) {
    if (canvas_ == nullptr) {
        return;
    }
    int pixels = width;
    if (!canvasMode_) {
        // Width 12 on a page 800 pixels wide, with 4800 printable pixels on the printer, gives 2,
        // and 1 at a zoom of 0.5.
        pixels = TruncToInt(static_cast<double>(width) * pageWidthPixels_ /
                            printerPrintableWidth() * scale_);
    }
    canvas_->setPenWidth(pixels);
    if (TKpPages* pages = recorder()) {
        // The width as given is recorded, not the scaled pixels, so that the page's own scale is
        // not built into the recording.
        pages->RecordLineWidth(width);
    }
}

void TKpPrintObject::SetBrushColor(Color colour) {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->setBrushColor(colour);
    if (TKpPages* pages = recorder()) {
        pages->RecordBColor(colour);
    }
}

// Like the pen setters, this needs only a canvas and not an active document, and without a canvas
// nothing is recorded either.
void TKpPrintObject::SetBrushStyle(BrushStyle style) {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->setBrushStyle(style);
    if (TKpPages* pages = recorder()) {
        pages->RecordBrushStyle(style);
    }
}

} // namespace korva
