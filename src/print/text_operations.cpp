// TKpPrintObject: writing text, centring and right alignment, wrapping, lines and columns.
#include "print/print_object.h"
#include "print/utf8_text.h"
#include "print/whole_pixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva {

namespace {

// Codes of WriteAt: X -1 continues after the previous text, Y -1 is the next line, Y -2 the
// current one. Values at or below -0.01 are codes and are never converted.
constexpr float kCodeLimit = -0.01f;

// The face name a rotated font can carry.
constexpr std::size_t kFaceNameLimit = 31;

class BrushGuard {
public:
    explicit BrushGuard(Canvas& canvas)
        : canvas_(canvas), style_(canvas.brushStyle()), color_(canvas.brushColor()) {}
    ~BrushGuard() {
        canvas_.setBrushStyle(style_);
        canvas_.setBrushColor(color_);
    }
    BrushGuard(const BrushGuard&) = delete;
    BrushGuard& operator=(const BrushGuard&) = delete;

private:
    Canvas& canvas_;
    BrushStyle style_;
    Color color_;
};

} // namespace

void TKpPrintObject::WriteAt(const std::string& text, float x, float y) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    if (converting()) {
        if (x > kCodeLimit) {
            x = toInchesX(x);
        }
        if (y > kCodeLimit) {
            y = toInchesY(y);
        }
    }
    writeInches(text, x, y);
}

// WriteAt with a position in inches (or the codes).
void TKpPrintObject::writeInches(const std::string& text, float x, float y) {
    int h = 0;
    if (x >= 0.0f) {
        h = inchesToPixelsX(x);
    } else if (x == -1.0f) {
        h = inchesToPixelsX(currentX_);
    } else {
        h = marginLeft_;
    }
    h = std::max(h, offsetLeft_);
    if (tab_ > 0.0f) {
        h += inchesToPixelsX(tab_);
    }

    int v = 0;
    if (y > kCodeLimit) {
        v = std::clamp(inchesToPixelsY(y), offsetTop_,
                       std::max(offsetTop_, drawnPageHeight() - unprintableBottom_));
        currentY_ = y;
    } else if (y == -1.0f) {
        if (recording_ && automaticPaging_ && detailBottom_ / scale_ < currentY_ + LineHeight()) {
            NewPage();
        }
        currentY_ += LineHeight();
        v = inchesToPixelsY(currentY_);
    } else if (y == -2.0f) {
        if (recording_ && automaticPaging_ && detailBottom_ / scale_ < currentY_) {
            NewPage();
        }
        v = inchesToPixelsY(currentY_);
    }
    if (!active_ || canvas_ == nullptr) {
        return; // the page end was cancelled
    }

    BrushGuard brush(*canvas_);
    canvas_->setBrushStyle(Transparent ? BrushStyle::Clear : BrushStyle::Solid);

    const MeasureType measurement = measurement_;
    measurement_ = mtInches;
    SetY(currentY_);
    measurement_ = measurement;

    const bool rotated = fontAngle_ != 0;
    if (rotated) {
        const FontSpec font = canvas_->font();
        RotatedFont turned;
        turned.escapementTenths = fontAngle_ * 10;
        turned.cellHeight = TruncToInt(static_cast<double>(lineHeightPixels()) * scale_);
        turned.weight = (font.style & fsBold) != 0 ? 700 : 400;
        turned.italic = (font.style & fsItalic) != 0;
        turned.underline = (font.style & fsUnderline) != 0;
        turned.strikeOut = (font.style & fsStrikeOut) != 0;
        turned.faceName = leftChars(font.name, kFaceNameLimit);
        turned.color = font.color;
        canvas_->selectRotatedFont(turned);
        RefreshMetrics();
    } else {
        const int width = TruncToInt(static_cast<double>(canvas_->textWidth(text)) / scale_);
        currentX_ = static_cast<float>(
            static_cast<double>(width + TruncToInt(static_cast<double>(h) / scale_)) / ppiX_);
    }

    if (TKpPages* pages = recorder()) {
        // Codes stay codes, so that X -1 and the margin are resolved again at replay.
        pages->RecordText(x, currentY_, text, canvas_->brushColor());
    } else {
        canvas_->textOut(h - offsetLeft_, v - offsetTop_, text);
    }

    if (rotated) {
        canvas_->releaseRotatedFont();
        RefreshMetrics();
    }
}

// Inches that turn back into the device pixel `pixels` at this zoom. The nearest single can lie
// a hair below the pixel, and positions are truncated: the value is then taken up to the next
// single, so that the text starts on the pixel that was worked out and not one to its left.
float TKpPrintObject::pixelToInchesX(int pixels) const {
    float x = static_cast<float>(static_cast<double>(pixels) / ppiX_ / scale_);
    for (int step = 0; step < 8 && inchesToPixelsX(x) < pixels; ++step) {
        x = std::nextafter(x, std::numeric_limits<float>::max());
    }
    return x;
}

// Writes `text` so that the point `fraction` of its width (0.5 its centre, 1 its end) lies at
// `anchor` inches, with the tab stop off; the tab stop is put back afterwards, in inches.
//
// While a page is recorded the start is kept to the fraction of a pixel: the page is replayed on
// surfaces finer than the 96-per-inch recording page (a 600-per-inch printer), where a start cut
// to a whole recording pixel would move the text by up to six printer pixels. On a surface drawn
// at once the start is its own whole pixel.
void TKpPrintObject::writeAnchored(const std::string& text, float anchor, double fraction,
                                   float y) {
    if (converting() && y > kCodeLimit) {
        y = toInchesY(y);
    }
    float x = 0.0f;
    if (recording_) {
        const double width = canvas_->preciseTextWidth(text) / scale_ / ppiX_;
        x = static_cast<float>(std::max(0.0, anchorInches(anchor) - fraction * width));
    } else {
        const int width = canvas_->textWidth(text);
        // Halves go to the even neighbour.
        const int r = static_cast<int>(std::nearbyint(unitToPixelsX(anchor)));
        const int start = r - (fraction < 1.0 ? width / 2 : width);
        x = start > 0 ? pixelToInchesX(start) : 0.0f;
    }
    const float tab = tab_;
    setTabInches(0.0f);
    writeInches(text, x, y);
    setTabInches(tab);
}

void TKpPrintObject::setTabInches(float inches) {
    const MeasureType measurement = measurement_;
    measurement_ = mtInches;
    SetTab(inches);
    measurement_ = measurement;
}

void TKpPrintObject::WriteCentered(const std::string& text, float y) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    if (recording_) {
        // The centre in the caller's unit, as the anchor of the other alignments is given.
        const float yInches = y > kCodeLimit ? toInchesY(y) : y;
        const float centre =
            static_cast<float>((marginLeft_ + marginRight_) / 2.0 / ppiX_ / scale_);
        const MeasureType measurement = measurement_;
        measurement_ = mtInches;
        writeAnchored(text, centre, 0.5, yInches);
        measurement_ = measurement;
        return;
    }
    const int width = TruncToInt(static_cast<double>(canvas_->textWidth(text)) / scale_);
    const int start = marginLeft_ + (marginRight_ - marginLeft_ - width) / 2;
    const float tab = tab_;
    setTabInches(0.0f);
    writeInches(text, start > 0 ? pixelToInchesX(start) : 0.0f,
                converting() && y > kCodeLimit ? toInchesY(y) : y);
    setTabInches(tab);
}

void TKpPrintObject::WriteCenteredAt(const std::string& text, float x, float y) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    writeAnchored(text, x, 0.5, y);
}

void TKpPrintObject::WriteRightAt(const std::string& text, float x, float y) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    writeAnchored(text, x, 1.0, y);
}

// A horizontal position in the caller's unit as inches; pixels are pixels of the surface.
double TKpPrintObject::anchorInches(float x) const {
    switch (measurement_) {
    case mtMM:
        return static_cast<double>(x) / 25.4;
    case mtPixels:
        // A pixel position names a whole pixel: halves go to the even neighbour.
        return std::nearbyint(x) / static_cast<float>(ppiX_) / scale_;
    default:
        return x;
    }
}

void TKpPrintObject::WrapText(const std::string& text, std::vector<std::string>& lines, float left,
                              float right) const {
    if (canvas_ == nullptr) {
        return;
    }
    const auto toInches = [this](float value) {
        switch (measurement_) {
        case mtMM:
            return static_cast<float>(static_cast<double>(value) / 25.4);
        case mtPixels:
            return static_cast<float>(static_cast<double>(value) / ppiX_);
        default:
            return value;
        }
    };
    const float width = toInches(right) - toInches(left);

    // Tabs become two blanks, every line end a single LF; trailing line ends go.
    std::u32string s;
    const std::u32string source = decodeUtf8(text);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char32_t c = source[i];
        if (c == U'\t') {
            s += U"  ";
        } else if (c == U'\r') {
            s += U'\n';
            if (i + 1 < source.size() && source[i + 1] == U'\n') {
                ++i;
            }
        } else {
            s += c;
        }
    }
    while (!s.empty() && s.back() == U'\n') {
        s.pop_back();
    }

    // Positions count from 1, as the break rules are written.
    const auto part = [&s](std::size_t from, std::size_t to) {
        return to < from ? std::string() : encodeUtf8(s.substr(from - 1, to - from + 1));
    };
    const std::size_t n = s.size();
    std::u32string line;
    std::size_t from = 1;
    std::size_t brk = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const char32_t c = s[i - 1];
        if (c == U'\n') {
            brk = i;
        } else {
            line += c;
        }
        if (c == U' ') {
            brk = i;
        }
        if (TextWidth(encodeUtf8(line)) > width || c == U'\n') {
            lines.push_back(brk >= 1 ? part(from, brk - 1) : std::string());
            from = brk + 1;
            // The character that overflowed begins the next line unless the break was at it:
            // measured without it, that line could come out a character wider than the width.
            line = from <= i ? s.substr(from - 1, i - from + 1) : std::u32string();
        }
    }
    if (!lines.empty()) {
        lines.push_back(part(from, n));
    } else {
        lines.push_back(encodeUtf8(s));
    }
}

void TKpPrintObject::NextLine() {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    currentY_ += LineHeight();
    if (recording_ && automaticPaging_ && detailBottom_ / scale_ < currentY_ + LineHeight()) {
        NewPage();
    } else if (TKpPages* pages = recorder()) {
        pages->RecordCommand(PrintKind::NextLine);
    }
    currentX_ = leftMarginInches();
}

void TKpPrintObject::SetColumn(int index, float left, float width) {
    if (!active_) {
        return;
    }
    if (index < 1 || index > static_cast<int>(columns_.size())) {
        showMessage("Column value must be between 1 and " + std::to_string(columns_.size()) + ".");
        return;
    }
    if (converting()) {
        left = toInchesX(left);
        width = toInchesX(width);
    }
    columns_[static_cast<std::size_t>(index - 1)] = {left, width};
    if (TKpPages* pages = recorder()) {
        pages->RecordColumn(index, left, width);
    }
}

float TKpPrintObject::GetColumnRight(int index) const {
    if (index < 1 || index > static_cast<int>(columns_.size())) {
        return 0.0f;
    }
    const ColumnSetting& column = columns_[static_cast<std::size_t>(index - 1)];
    const double inches = static_cast<double>(column.left) + column.width;
    switch (measurement_) {
    case mtMM:
        return static_cast<float>(inches * 25.4);
    case mtPixels:
        return static_cast<float>(inches * ppiX_);
    default:
        return static_cast<float>(inches);
    }
}

void TKpPrintObject::moveToLine(float y) {
    if (y == -1.0f) {
        NextLine();
    }
    if (y >= 0.0f) {
        currentY_ = converting() ? toInchesY(y) : y;
    }
}

void TKpPrintObject::textOutOnLine(int x, const std::string& text) {
    BrushGuard brush(*canvas_);
    canvas_->setBrushStyle(Transparent ? BrushStyle::Clear : BrushStyle::Solid);
    canvas_->textOut(x - offsetLeft_, inchesToPixelsY(currentY_) - offsetTop_, text);
}

void TKpPrintObject::WriteColumnRight(int index, const std::string& text, float y) {
    if (!active_ || canvas_ == nullptr || index < 1 || index > static_cast<int>(columns_.size())) {
        return;
    }
    moveToLine(y);
    if (TKpPages* pages = recorder()) {
        pages->RecordColRight(currentY_, text, index);
        return;
    }
    const ColumnSetting& column = columns_[static_cast<std::size_t>(index - 1)];
    const int right = inchesToPixelsX(column.left + column.width);
    const int x = right - TruncToInt(4.0 * scale_) - canvas_->textWidth(text);
    textOutOnLine(x, text);
}

void TKpPrintObject::WriteRight(const std::string& text, float y) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    moveToLine(y);
    if (TKpPages* pages = recorder()) {
        pages->RecordWriteRight(currentY_, text);
        return;
    }
    const int x = marginRight_ - TruncToInt(4.0 * scale_) - canvas_->textWidth(text);
    textOutOnLine(x, text);
}

} // namespace korva
