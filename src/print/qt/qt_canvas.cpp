/*
 * Draws the print engine's text, shapes and pictures through a QPainter, on an image or another
 * paint device. Font, pen, brush and current position live in the canvas's own members and go to
 * the painter as drawing calls need them, so they survive the painter being ended and reopened.
 * Drawing calls get the painter from painter(), which opens it on demand, and draw nothing while
 * it is inactive. Text is measured with cached metrics, dropped when the active font or the device
 * changes, and then scaled to the surface. The image canvas owns its pixels and records the texts
 * drawn.
 */
#include "print/qt/qt_canvas.h"

#include "print/qt/qt_picture.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace korva {

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Fonts are made at a fixed size of kPixelsPerPoint pixels per point and scaled down to the
// surface when text is measured and drawn. Qt cuts a font's pixel size to a whole number (7
// points at 96 per inch become 9 pixels instead of 9.33, at 600 per inch 58 instead of 58.33),
// which made text 3 % narrower on the recording page than on paper; at the fixed size the cut
// never happens, and with hinting off the glyph advances are the font's design widths. So text
// measures and draws at the same width on every surface, and a page replayed on a printer or at
// a zoom is the recorded page scaled, text included.
constexpr int kPixelsPerPoint = 16;

QFont makeFont(const FontSpec& wanted) {
    QFont font(QString::fromStdString(wanted.name));
    // A size of zero or less counts as 1 point, or 16 pixels. A 10 point font is made 160 pixels
    // high, whatever the surface.
    font.setPixelSize(std::max(1, wanted.size) * kPixelsPerPoint);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold((wanted.style & fsBold) != 0);
    font.setItalic((wanted.style & fsItalic) != 0);
    font.setUnderline((wanted.style & fsUnderline) != 0);
    font.setStrikeOut((wanted.style & fsStrikeOut) != 0);
    return font;
}

Qt::PenStyle toQtPenStyle(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    default:
        // Any style without a case of its own is drawn as a solid line.
        return Qt::SolidLine;
    }
}

Qt::BrushStyle toQtBrushStyle(BrushStyle style) {
    switch (style) {
    case BrushStyle::Clear:
        return Qt::NoBrush;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    case BrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case BrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// Angle in degrees (counter-clockwise, 0 = east) of the ray from the centre through a point.
double rayAngle(double cx, double cy, int x, int y) {
    // The y difference is negated because device y grows downwards: a point straight above the
    // centre gives 90, one straight below gives -90.
    return std::atan2(-(y - cy), x - cx) * 180.0 / 3.14159265358979323846;
}

} // namespace

QColor toQColor(Color colour) {
    if (!isSystemColor(colour)) {
        return QColor(colorRed(colour), colorGreen(colour), colorBlue(colour));
    }
    // The palette is read at each call, so a change of the application's colours shows in whatever
    // is drawn next.
    const QPalette palette = QGuiApplication::palette();
    switch (systemColorIndex(colour)) {
    case systemColorIndex(clInfoBk):
        return palette.color(QPalette::ToolTipBase);
    case systemColorIndex(clInfoText):
        return palette.color(QPalette::ToolTipText);
    case systemColorIndex(clMenu):
    case systemColorIndex(clBtnFace):
        return palette.color(QPalette::Button);
    case systemColorIndex(clAppWorkSpace):
        return palette.color(QPalette::Mid);
    case systemColorIndex(clWindow):
        return palette.color(QPalette::Base);
    case systemColorIndex(clWindowText):
        return palette.color(QPalette::Text);
    default:
        // System colours without a case of their own take the window background.
        return palette.color(QPalette::Window);
    }
}

// The device may be null, as it is for an image canvas until its first resize(); painting only
// begins with the first call that needs the painter. Resolutions are kept at 1 or more, so
// fontScale(), by which textOut() divides, cannot be zero.
QtPainterCanvas::QtPainterCanvas(QPaintDevice* device, int ppiX, int ppiY, QSize physical,
                                 QPoint offset)
    : device_(device), ppiX_(std::max(1, ppiX)), ppiY_(std::max(1, ppiY)), physical_(physical),
      offset_(offset), fontPpi_(std::max(1, ppiY)) {
    qfont_ = makeFont(font_);
}

// From the font's fixed size to pixels of the surface: a point is fontPpi / 72 pixels.
double QtPainterCanvas::fontScale() const {
    // At 96 pixels per inch the factor is 96 / 1152 = 0.0833, which brings the 160 pixels of a 10
    // point font to 13.33. A rotated font is already sized in surface pixels, so it is not scaled.
    return rotated_ ? 1.0 : fontPpi_ / (72.0 * kPixelsPerPoint);
}

// Painting must end while the device still exists. A derived class that owns its device has to
// call end() in its own destructor, because its members are gone by the time this one runs.
QtPainterCanvas::~QtPainterCanvas() {
    end();
}

// Callers must check isActive() on the result: without a device, or when begin() fails, the
// painter comes back inactive. The hints are set after each begin(), which resets the painter's
// state.
QPainter& QtPainterCanvas::painter() {
    if (!painter_.isActive() && device_ != nullptr) {
        painter_.begin(device_);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    return painter_;
}

void QtPainterCanvas::end() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

// Painting on the old device is ended before the pointer changes, so the old device must still be
// alive here. The metrics were made for the old device and are built anew on next use.
void QtPainterCanvas::rebind(QPaintDevice* device, QSize physical) {
    end();
    device_ = device;
    physical_ = physical;
    metrics_.reset();
}

// ---- Fonts and text ------------------------------------------------------------------------

void QtPainterCanvas::setFont(const FontSpec& font) {
    if (font == font_) {
        return;
    }
    // A change of colour alone keeps the made font and its metrics, since textOut() takes the
    // colour from font_ at each call.
    const bool onlyColour =
        font.name == font_.name && font.size == font_.size && font.style == font_.style;
    font_ = font;
    if (!onlyColour) {
        qfont_ = makeFont(font_);
        metrics_.reset();
    }
}

void QtPainterCanvas::setFontPixelsPerInch(double ppi) {
    ppi = std::max(1.0, ppi);
    if (ppi == fontPpi_) {
        return;
    }
    // The metrics stay valid: they belong to the fixed-size font, and the resolution only enters
    // through fontScale().
    fontPpi_ = ppi;
}

// From here until releaseRotatedFont(), measuring and drawing use this font and its colour; the
// one given to setFont() is kept and comes back afterwards.
void QtPainterCanvas::selectRotatedFont(const RotatedFont& font) {
    QFont turned(QString::fromStdString(font.faceName));
    turned.setBold(font.weight >= 600);
    turned.setItalic(font.italic);
    turned.setUnderline(font.underline);
    turned.setStrikeOut(font.strikeOut);
    turned.setHintingPreference(QFont::PreferNoHinting);
    // The cell height is ascent plus descent: size the em so the cell comes out at that height.
    const int cell = std::max(1, font.cellHeight);
    // A first try with the em as high as the wanted cell shows how much taller the cell turns out.
    // For a cell of 40 that measures 47, the em becomes 40 * 40 / 47, rounded to 34.
    turned.setPixelSize(cell);
    const int measured = QFontMetrics(turned, device_).height();
    if (measured > 0) {
        turned.setPixelSize(std::max(
            1, static_cast<int>(std::lround(static_cast<double>(cell) * cell / measured))));
    }
    rotatedFont_ = turned;
    rotationTenths_ = font.escapementTenths;
    rotatedColour_ = font.color;
    rotated_ = true;
    metrics_.reset();
}

void QtPainterCanvas::releaseRotatedFont() {
    rotated_ = false;
    // The cached metrics may describe the rotated font, so they go when the upright one becomes
    // active again.
    metrics_.reset();
}

const QFont& QtPainterCanvas::activeFont() const {
    return rotated_ ? rotatedFont_ : qfont_;
}

// Built on first use from the active font. Whatever changes the active font or the device must
// reset metrics_, or text would be measured with the wrong font.
const QFontMetricsF& QtPainterCanvas::metrics() {
    if (!metrics_) {
        metrics_.emplace(activeFont(), device_);
    }
    return *metrics_;
}

int QtPainterCanvas::textWidth(const std::string& text) {
    return static_cast<int>(std::lround(preciseTextWidth(text)));
}

// Keeps the fraction that textWidth() rounds off, so widths can be added up without the rounding
// errors adding up too.
double QtPainterCanvas::preciseTextWidth(const std::string& text) {
    return metrics().horizontalAdvance(toQString(text)) * fontScale();
}

int QtPainterCanvas::textHeight(const std::string&) {
    return static_cast<int>(std::lround(metrics().height() * fontScale()));
}

// The point (x, y) is the top left corner of the text cell, not the baseline. The painter is moved
// there, turned and then scaled, in that order, so rotated text turns about this corner and the
// cell can be given in the font's own units.
void QtPainterCanvas::textOut(int x, int y, const std::string& text) {
    QPainter& p = painter();
    if (!p.isActive()) {
        return;
    }
    const QString s = toQString(text);
    const QFontMetricsF& fm = metrics();
    const double scale = fontScale();
    // The cell as the text measures: its width with the fraction, its height the line height.
    const QRectF cell(0.0, 0.0, fm.horizontalAdvance(s),
                      static_cast<double>(textHeight(text)) / scale);
    p.save();
    p.translate(x, y);
    if (rotated_) {
        // Positive angles turn clockwise in Qt and counter-clockwise here, hence the sign: 900
        // tenths become -90 degrees and the text runs upwards.
        p.rotate(-rotationTenths_ / 10.0);
    }
    p.scale(scale, scale);
    // Only a solid brush paints the background of the text; with any other style, what lies
    // beneath shows through.
    if (brushStyle_ == BrushStyle::Solid) {
        p.fillRect(cell, toQColor(brushColor_));
    }
    p.setFont(activeFont());
    p.setPen(toQColor(rotated_ ? rotatedColour_ : font_.color));
    // drawText() places the baseline, so the text is lowered by the ascent to put its top at y.
    p.drawText(QPointF(0.0, fm.ascent()), s);
    p.restore();
}

// ---- Pen and brush -------------------------------------------------------------------------

void QtPainterCanvas::setPenColor(Color colour) {
    penColor_ = colour;
}
void QtPainterCanvas::setPenStyle(PenStyle style) {
    penStyle_ = style;
}
void QtPainterCanvas::setPenWidth(int width) {
    // Zero is a valid width, the thinnest line; negative widths become zero.
    penWidth_ = std::max(0, width);
}
void QtPainterCanvas::setPenMode(PenMode mode) {
    penMode_ = mode;
}
void QtPainterCanvas::setBrushColor(Color colour) {
    brushColor_ = colour;
}
void QtPainterCanvas::setBrushStyle(BrushStyle style) {
    brushStyle_ = style;
}

bool QtPainterCanvas::penDraws() const {
    return penMode_ != PenMode::Nop;
}

// Puts the pen and its mode on the painter. The mode stays there after the shape is drawn and also
// governs its fill, which is why the fill and picture methods set SourceOver again.
void QtPainterCanvas::applyPen(QPainter& p) {
    QColor colour = toQColor(penColor_);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // The raster operations are used on images only; on other devices the Xor and Not modes draw
    // the pen colour in the ordinary way.
    const bool raster = device_ != nullptr && device_->devType() == QInternal::Image;
    switch (penMode_) {
    case PenMode::Black:
        colour = Qt::black;
        break;
    case PenMode::White:
        colour = Qt::white;
        break;
    case PenMode::Xor:
        mode = raster ? QPainter::RasterOp_SourceXorDestination : mode;
        break;
    case PenMode::NotXor:
        mode = raster ? QPainter::RasterOp_NotSourceXorDestination : mode;
        break;
    case PenMode::Not:
        mode = raster ? QPainter::RasterOp_NotDestination : mode;
        break;
    case PenMode::NotCopy:
        mode = raster ? QPainter::RasterOp_NotSource : mode;
        break;
    default:
        break;
    }
    QPen pen(colour);
    pen.setWidth(penWidth_); // 0 draws one device pixel wide
    pen.setStyle(toQtPenStyle(penStyle_));
    // Wide lines get round ends, so separately drawn segments that share a point join without a
    // notch.
    pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setCompositionMode(mode);
}

void QtPainterCanvas::applyBrush(QPainter& p) {
    p.setBrush(QBrush(toQColor(brushColor_), toQtBrushStyle(brushStyle_)));
}

// ---- Shapes --------------------------------------------------------------------------------

void QtPainterCanvas::moveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void QtPainterCanvas::lineTo(int x, int y) {
    const QPoint to(x, y);
    QPainter& p = painter();
    if (p.isActive() && penDraws()) {
        applyPen(p);
        p.drawLine(position_, to);
    }
    // The position moves even when nothing was drawn, so the next line starts at the right place.
    position_ = to;
}

void QtPainterCanvas::fillRect(int left, int top, int right, int bottom) {
    QPainter& p = painter();
    if (!p.isActive()) {
        return;
    }
    // Corners may come in any order, and the right and bottom edges are not filled: (10, 20, 4, 8)
    // fills from (4, 8), 6 wide and 12 high.
    const QRect rect(QPoint(std::min(left, right), std::min(top, bottom)),
                     QSize(std::abs(right - left), std::abs(bottom - top)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(rect, QBrush(toQColor(brushColor_), toQtBrushStyle(brushStyle_)));
}

void QtPainterCanvas::frameRect(int left, int top, int right, int bottom) {
    QPainter& p = painter();
    if (!p.isActive()) {
        return;
    }
    // The frame is one pixel wide and drawn with the brush.
    const QColor colour = toQColor(brushColor_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Right and bottom lie just outside the frame: for (0, 0, 10, 5) the strips are rows 0 and 4
    // and columns 0 and 9. The brush style plays no part.
    p.fillRect(QRect(left, top, right - left, 1), colour);
    p.fillRect(QRect(left, bottom - 1, right - left, 1), colour);
    p.fillRect(QRect(left, top, 1, bottom - top), colour);
    p.fillRect(QRect(right - 1, top, 1, bottom - top), colour);
}

void QtPainterCanvas::ellipse(int left, int top, int right, int bottom) {
    QPainter& p = painter();
    if (!p.isActive()) {
        return;
    }
    applyPen(p);
    applyBrush(p);
    p.drawEllipse(QRect(left, top, right - left, bottom - top));
}

// Draws the part of the ellipse inside the box (x1, y1, x2, y2), counter-clockwise from the ray
// through (x3, y3) to the ray through (x4, y4). The two points only give directions and need not
// lie on the ellipse.
void QtPainterCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter& p = painter();
    if (!p.isActive()) {
        return;
    }
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double start = rayAngle(cx, cy, x3, y3);
    double span = rayAngle(cx, cy, x4, y4) - start;
    // The span must be positive to run counter-clockwise: from 90 to 0 degrees gives -90, which
    // becomes 270. Two equal rays give the full ellipse.
    while (span <= 0.0) {
        span += 360.0;
    }
    applyPen(p);
    // Qt takes angles in sixteenths of a degree, so 90 degrees are passed as 1440.
    p.drawArc(QRect(x1, y1, x2 - x1, y2 - y1), static_cast<int>(std::lround(start * 16)),
              static_cast<int>(std::lround(span * 16)));
}

// Uses the same angles as arc(), but closes the shape through the centre and fills it with the
// brush.
void QtPainterCanvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter& p = painter();
    if (!p.isActive()) {
        return;
    }
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double start = rayAngle(cx, cy, x3, y3);
    double span = rayAngle(cx, cy, x4, y4) - start;
    while (span <= 0.0) {
        span += 360.0;
    }
    applyPen(p);
    applyBrush(p);
    p.drawPie(QRect(x1, y1, x2 - x1, y2 - y1), static_cast<int>(std::lround(start * 16)),
              static_cast<int>(std::lround(span * 16)));
}

void QtPainterCanvas::polygon(const std::vector<DevicePoint>& points) {
    QPainter& p = painter();
    if (!p.isActive() || points.empty()) {
        return;
    }
    QPolygon polygon;
    for (const DevicePoint& point : points) {
        polygon << QPoint(point.x, point.y);
    }
    applyPen(p);
    applyBrush(p);
    p.drawPolygon(polygon);
}

void QtPainterCanvas::polyline(const std::vector<DevicePoint>& points) {
    QPainter& p = painter();
    if (!p.isActive() || points.empty()) {
        return;
    }
    QPolygon polygon;
    for (const DevicePoint& point : points) {
        polygon << QPoint(point.x, point.y);
    }
    applyPen(p);
    p.drawPolyline(polygon);
    // A following lineTo() goes on from the last point. The check for an empty list above also
    // protects last().
    position_ = polygon.last();
}

void QtPainterCanvas::floodFill(int x, int y, Color colour, FillStyle style) {
    QImage* image = pixels();
    if (image == nullptr || !image->rect().contains(x, y)) {
        return; // only an image's pixels can be flooded
    }
    // The pixels are read and written directly below, so the painter has to be finished with the
    // image first.
    end();
    const QRgb target = toQColor(colour).rgb() | 0xFF000000u;
    const QRgb fill = toQColor(brushColor_).rgb() | 0xFF000000u;
    // Border style spreads until it meets the given colour; Surface style spreads only over that
    // colour. Border also stops at the fill colour, which marks pixels already done. The alpha
    // byte is set on both sides so that only red, green and blue are compared.
    const auto inside = [&](int px, int py) {
        const QRgb here = image->pixel(px, py) | 0xFF000000u;
        return style == FillStyle::Border ? here != target && here != fill : here == target;
    };
    // In Surface style with equal colours, a filled pixel would still count as inside and the loop
    // would never end.
    if (!inside(x, y) || (style == FillStyle::Surface && target == fill)) {
        return;
    }
    // Each seed is widened to a full run of its row, the run is filled, and the rows above and
    // below are searched for new seeds. An explicit stack keeps large areas from exhausting the
    // call stack.
    std::vector<QPoint> stack{QPoint(x, y)};
    while (!stack.empty()) {
        const QPoint point = stack.back();
        stack.pop_back();
        int left = point.x();
        while (left > 0 && inside(left - 1, point.y())) {
            --left;
        }
        int right = point.x();
        while (right + 1 < image->width() && inside(right + 1, point.y())) {
            ++right;
        }
        for (int px = left; px <= right; ++px) {
            image->setPixel(px, point.y(), fill);
        }
        for (int dy : {-1, 1}) {
            const int py = point.y() + dy;
            if (py < 0 || py >= image->height()) {
                continue;
            }
            for (int px = left; px <= right; ++px) {
                // Only the first pixel of each open stretch becomes a seed: if pixels 2 to 4 and 7
                // to 9 are open next to a run from 2 to 9, the seeds are 2 and 7.
                if (inside(px, py) && (px == left || !inside(px - 1, py))) {
                    stack.emplace_back(px, py);
                }
            }
        }
    }
}

void QtPainterCanvas::stretchDraw(int left, int top, int right, int bottom,
                                  const Picture& picture) {
    // Only a QtPicture has an image to draw; other kinds of picture and empty images are skipped.
    const auto* qtPicture = dynamic_cast<const QtPicture*>(&picture);
    QPainter& p = painter();
    if (qtPicture == nullptr || !p.isActive() || qtPicture->image().isNull()) {
        return;
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QRect(left, top, right - left, bottom - top), qtPicture->image());
}

void QtPainterCanvas::stretchBitmapToDevice(int x, int y, int width, int height,
                                            const Picture& picture) {
    const auto* qtPicture = dynamic_cast<const QtPicture*>(&picture);
    QPainter& p = painter();
    if (qtPicture == nullptr || !p.isActive() || qtPicture->image().isNull()) {
        return;
    }
    // Printers take the bitmap as a plain 24-bit copy: transparent parts are laid on white paper
    // first (dropping the alpha channel alone would turn them black).
    const QImage& source = qtPicture->image();
    QImage copy;
    if (source.hasAlphaChannel()) {
        copy = QImage(source.size(), QImage::Format_RGB888);
        copy.fill(Qt::white);
        // This painter ends with the block, so the copy is complete before it is drawn on the
        // page.
        QPainter onWhite(&copy);
        onWhite.drawImage(0, 0, source);
    } else {
        copy = source.convertToFormat(QImage::Format_RGB888);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QRect(x, y, width, height), copy);
}

// ---- Image surface -------------------------------------------------------------------------

QtImageCanvas::QtImageCanvas(QSize size, int ppi, QColor fill)
    : QtPainterCanvas(nullptr, ppi, ppi, size, QPoint(0, 0)), ppi_(ppi) {
    // The base class starts without a device; this call creates the image and binds it, so image_
    // is set from here on.
    resize(size, fill);
}

QtImageCanvas::~QtImageCanvas() {
    // image_ is destroyed before the base destructor runs, so painting on it has to end here.
    end();
}

// The reference holds until the next resize(), which replaces the image. Drawing may go on
// afterwards, as the painter is reopened when needed.
const QImage& QtImageCanvas::image() {
    end();
    return *image_;
}

void QtImageCanvas::resize(QSize size, QColor fill) {
    end();
    // The image is at least 1 by 1 pixel, while the physical size keeps the value asked for.
    auto image = std::make_unique<QImage>(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // An inch is 0.0254 metres: 96 per inch gives 3780 dots per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(ppi_ / 0.0254));
    image->setDotsPerMeterX(dotsPerMetre);
    image->setDotsPerMeterY(dotsPerMetre);
    image->fill(fill);
    // The canvas is bound to the new image before the assignment below frees the old one. Moving
    // the unique_ptr does not move the image, so the pointer stays valid.
    rebind(image.get(), size);
    image_ = std::move(image);
    drawnTexts_.clear();
}

void QtImageCanvas::clear(QColor fill) {
    end();
    image_->fill(fill);
    drawnTexts_.clear();
}

void QtImageCanvas::textOut(int x, int y, const std::string& text) {
    QtPainterCanvas::textOut(x, y, text);
    // The height is taken now, while the font the text was drawn with is still active.
    if (!text.empty())
        drawnTexts_.push_back({x, y, textHeight(text), text});
}

std::vector<QtImageCanvas::ReadingLine> QtImageCanvas::linesInReadingOrder() const {
    std::vector<DrawnText> texts = drawnTexts_;
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.y < b.y; });
    // Texts whose tops lie within half a line of the line's first are on that line.
    std::vector<ReadingLine> lines;
    for (std::size_t first = 0; first < texts.size();) {
        std::size_t end = first + 1;
        // The distance is measured from the line's first text, not the previous one, so slowly
        // sinking texts cannot chain into one line. With a height of 16 and a top at 100, a text
        // at 107 joins and one at 109 starts a new line.
        while (end < texts.size() &&
               texts[end].y - texts[first].y <= std::max(1, texts[first].height / 2))
            ++end;
        std::stable_sort(texts.begin() + static_cast<std::ptrdiff_t>(first),
                         texts.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const DrawnText& a, const DrawnText& b) { return a.x < b.x; });
        // After the sort by x, the first text is the leftmost, so the line's top and height are
        // that text's, even if another sits a little higher.
        ReadingLine line{texts[first].y, texts[first].height, {}};
        for (std::size_t i = first; i < end; ++i)
            line.text += (i > first ? " " : "") + texts[i].text;
        lines.push_back(std::move(line));
        first = end;
    }
    return lines;
}

QImage* QtImageCanvas::pixels() {
    return image_.get();
}

} // namespace korva
