// TKpPrintObject: lines, boxes, filled rectangles, pictures and the other shapes.
#include "print/print_object.h"
#include "print/whole_pixels.h"

#include <algorithm>
#include <cmath>

namespace korva {

// A shape's coordinate in pixels of the surface. While recording the pixels of the recording page
// keep their fraction: replayed on a printer six times finer, a rule cut to a whole recording
// pixel would end up to six printer pixels short of the frame line it was drawn to.
float TKpPrintObject::shapePixels(float value, bool horizontal) const {
    if (!converting()) {
        return value;
    }
    if (recording_ && measurement_ != mtPixels) {
        const double inches = measurement_ == mtMM ? value / 25.4 : value;
        return static_cast<float>(inches * (horizontal ? ppiX_ : ppiY_) * scale_);
    }
    return horizontal ? unitToPixelsX(value) : unitToPixelsY(value);
}

// One kind of shape: how its values are recorded on the page (in pixels of the recording page)
// and how they are drawn on the surface (in device pixels). `count` is the number of values.
struct TKpPrintObject::ShapeKind {
    void (*record)(TKpPages& pages, const float* v, int count);
    void (*draw)(Canvas& canvas, const int* d, int count);
};

namespace {

using ShapeKind = TKpPrintObject::ShapeKind;

std::vector<DevicePoint> Points(const int* d, int count) {
    std::vector<DevicePoint> points;
    for (int i = 0; i + 1 < count; i += 2) {
        points.push_back({d[i], d[i + 1]});
    }
    return points;
}

constexpr ShapeKind kMoveTo{[](TKpPages& p, const float* v, int) { p.RecordMoveTo(v[0], v[1]); },
                            [](Canvas& c, const int* d, int) { c.moveTo(d[0], d[1]); }};
constexpr ShapeKind kLineTo{[](TKpPages& p, const float* v, int) { p.RecordLineTo(v[0], v[1]); },
                            [](Canvas& c, const int* d, int) { c.lineTo(d[0], d[1]); }};
constexpr ShapeKind kFillRect{
    [](TKpPages& p, const float* v, int) { p.RecordFillRect(v[0], v[1], v[2], v[3]); },
    [](Canvas& c, const int* d, int) { c.fillRect(d[0], d[1], d[2], d[3]); }};
constexpr ShapeKind kFrameRect{
    [](TKpPages& p, const float* v, int) { p.RecordFrameRect(v[0], v[1], v[2], v[3]); },
    [](Canvas& c, const int* d, int) { c.frameRect(d[0], d[1], d[2], d[3]); }};
constexpr ShapeKind kEllipse{
    [](TKpPages& p, const float* v, int) { p.RecordEllipse(v[0], v[1], v[2], v[3]); },
    [](Canvas& c, const int* d, int) { c.ellipse(d[0], d[1], d[2], d[3]); }};
constexpr ShapeKind kArc{
    [](TKpPages& p, const float* v, int) {
        p.RecordArc({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    },
    [](Canvas& c, const int* d, int) { c.arc(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]); }};
constexpr ShapeKind kPie{
    [](TKpPages& p, const float* v, int) {
        p.RecordPie({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    },
    [](Canvas& c, const int* d, int) { c.pie(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]); }};
// A polyline and a polygon record the index of their last value, as they were given it.
constexpr ShapeKind kPolyLine{
    [](TKpPages& p, const float* v, int count) { p.RecordPolyLine(v, count - 1); },
    [](Canvas& c, const int* d, int count) { c.polyline(Points(d, count)); }};
constexpr ShapeKind kPolygon{
    [](TKpPages& p, const float* v, int count) { p.RecordPolygon(v, count - 1); },
    [](Canvas& c, const int* d, int count) { c.polygon(Points(d, count)); }};

} // namespace

// Shapes are recorded in pixels of the recording page and drawn at once on the current surface
// (while recording that is the preview page, which the preview clears before it shows a page).
void TKpPrintObject::drawShape(const ShapeKind& kind, const float* values, int count) {
    if (canvas_ == nullptr) {
        return;
    }
    std::array<float, TKpPolygon::MaxValues> v{};
    count = std::clamp(count, 0, TKpPolygon::MaxValues);
    for (int i = 0; i < count; ++i) {
        const float value = values[i];
        const bool horizontal = i % 2 == 0;
        v[static_cast<std::size_t>(i)] = shapePixels(value, horizontal);
    }
    if (TKpPages* pages = recorder()) {
        kind.record(*pages, v.data(), count);
    }
    std::array<int, TKpPolygon::MaxValues> d{};
    for (int i = 0; i < count; ++i) {
        const float value = v[static_cast<std::size_t>(i)];
        d[static_cast<std::size_t>(i)] = i % 2 == 0 ? shapeX(value) : shapeY(value);
    }
    kind.draw(*canvas_, d.data(), count);
}

void TKpPrintObject::MoveTo(float x, float y) {
    const float v[2] = {x, y};
    drawShape(kMoveTo, v, 2);
}

void TKpPrintObject::LineTo(float x, float y) {
    const float v[2] = {x, y};
    drawShape(kLineTo, v, 2);
}

void TKpPrintObject::FillRect(float left, float top, float right, float bottom) {
    const float v[4] = {left, top, right, bottom};
    drawShape(kFillRect, v, 4);
}

void TKpPrintObject::DrawFrameRect(float left, float top, float right, float bottom) {
    const float v[4] = {left, top, right, bottom};
    drawShape(kFrameRect, v, 4);
}

void TKpPrintObject::DrawEllipse(float left, float top, float right, float bottom) {
    const float v[4] = {left, top, right, bottom};
    drawShape(kEllipse, v, 4);
}

void TKpPrintObject::DrawArc(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4) {
    const float v[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    drawShape(kArc, v, 8);
}

void TKpPrintObject::DrawPie(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4) {
    const float v[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    drawShape(kPie, v, 8);
}

void TKpPrintObject::DrawPolyLine(const float* values, int lastIndex) {
    if (values == nullptr) {
        return;
    }
    drawShape(kPolyLine, values, std::min(lastIndex + 1, TKpPolygon::MaxValues));
}

void TKpPrintObject::DrawPolygon(const float* values, int lastIndex) {
    if (values == nullptr) {
        return;
    }
    drawShape(kPolygon, values, std::min(lastIndex + 1, TKpPolygon::MaxValues));
}

void TKpPrintObject::DrawFloodFill(Color colour, FillStyle style, float x, float y) {
    if (canvas_ == nullptr) {
        return;
    }
    const float px = shapePixels(x, true);
    const float py = shapePixels(y, false);
    if (TKpPages* pages = recorder()) {
        pages->RecordFloodFill(px, py, colour, style);
    }
    canvas_->floodFill(shapeX(px), shapeY(py), colour, style);
}

void TKpPrintObject::DrawLine(int lineWidth, float x1, float y1, float x2, float y2) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    if (converting()) {
        x1 = toInchesX(x1);
        y1 = toInchesY(y1);
        x2 = toInchesX(x2);
        y2 = toInchesY(y2);
    }
    if (TKpPages* pages = recorder()) {
        pages->RecordLine(x1, y1, x2, y2, lineWidth);
    }
    // The width is in printer pixels: outside canvas mode it shrinks with the page.
    int width = lineWidth;
    if (!canvasMode_) {
        width = TruncToInt(static_cast<double>(lineWidth) * pageWidthPixels_ /
                           printerPrintableWidth() * scale_);
    }
    const int savedWidth = canvas_->penWidth();
    canvas_->setPenWidth(width);
    canvas_->moveTo(inchesToPixelsX(x1) - offsetLeft_, inchesToPixelsY(y1) - offsetTop_);
    canvas_->lineTo(inchesToPixelsX(x2) - offsetLeft_, inchesToPixelsY(y2) - offsetTop_);
    canvas_->setPenWidth(savedWidth);
}

void TKpPrintObject::DrawBox(int lineWidth, float left, float top, float right, float bottom) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    const Color brush = canvas_->brushColor();
    SetBrushColor(canvas_->penColor());
    DrawLine(lineWidth, left, top, right, top);
    DrawLine(lineWidth, right, top, right, bottom);
    DrawLine(lineWidth, right, bottom, left, bottom);
    DrawLine(lineWidth, left, bottom, left, top);
    SetBrushColor(brush);
}

void TKpPrintObject::DrawShadedBox(int lineWidth, Color fillColour, float left, float top,
                                   float right, float bottom) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    const Color brush = canvas_->brushColor();
    SetBrushColor(fillColour);
    FillRect(left, top, right, bottom);
    SetBrushColor(canvas_->penColor());
    DrawLine(lineWidth, left, top, right, top);
    DrawLine(lineWidth, right, top, right, bottom);
    DrawLine(lineWidth, right, bottom, left, bottom);
    DrawLine(lineWidth, left, bottom, left, top);
    SetBrushColor(brush);
}

void TKpPrintObject::DrawGraphic(const Picture& image, float x, float y, float width,
                                 float height) {
    if (!active_ || canvas_ == nullptr) {
        return;
    }
    if (converting()) {
        x = toInchesX(x);
        y = toInchesY(y);
        width = toInchesX(width);
        height = toInchesY(height);
    }
    if (TKpPages* pages = recorder()) {
        pages->RecordGraphic(&image, x, y, width, height);
        return;
    }
    // The picture's own size is in screen pixels.
    const double f = static_cast<double>(std::max(ppiX_, ppiY_)) / kScreenPixelsPerInch;
    const int w = width == -1.0f ? TruncToInt(image.width() * f * scale_) : inchesToPixelsX(width);
    const int h =
        height == -1.0f ? TruncToInt(image.height() * f * scale_) : inchesToPixelsY(height);

    int left = inchesToPixelsX(x) - offsetLeft_;
    if (x == -1.0f) {
        const int w2 = TruncToInt(static_cast<double>(ppiX_) *
                                  (static_cast<double>(w) / ppiX_ / scale_) * scale_);
        left =
            w2 < pageWidthPixels_
                ? TruncToInt(static_cast<double>(pageWidthPixels_) * scale_ - w2 - offsetLeft_) / 2
                : 0;
    }
    int top = inchesToPixelsY(y) - offsetTop_;
    if (y == -1.0f) {
        const int h2 = TruncToInt(static_cast<double>(ppiY_) *
                                  (static_cast<double>(h) / ppiY_ / scale_) * scale_);
        top =
            h2 < pageHeightPixels_
                ? TruncToInt(static_cast<double>(pageHeightPixels_) * scale_ - h2 - offsetTop_) / 2
                : 0;
    }

    // On a window's picture every kind is stretched; on a page an icon is, and a bitmap goes to
    // the device as it is.
    if (canvasMode_ || image.kind() == PictureKind::Icon) {
        canvas_->stretchDraw(left, top, left + w, top + h, image);
    } else if (image.kind() == PictureKind::Bitmap) {
        canvas_->stretchBitmapToDevice(left, top, w, h, image);
    }
}

} // namespace korva
