/*
 * Both overloads wrap their chart's own DrawOnImage in a lambda and pass it to one helper, which
 * sets up the canvas, runs the drawing and ends the canvas.
 */
#include "app/parts/chart_image.h"

#include "chart/sim_chart.h"
#include "chart/tornado_chart.h"
#include "print/print_object.h"
#include "print/qt/qt_canvas.h"

#include <QImage>
#include <algorithm>
#include <functional>

namespace korva {

namespace {

void DrawOnImage(QImage& image, int width, int height,
                 const std::function<void(Canvas& surface, int width, int height)>& draw) {
    // A width of 1500 on a 1280 pixel image becomes 1280, a negative one 0.
    width = std::clamp(width, 0, image.width());
    height = std::clamp(height, 0, image.height());
    QtPainterCanvas canvas(&image, kScreenPixelsPerInch, kScreenPixelsPerInch, image.size(),
                           QPoint(0, 0));
    draw(canvas, width, height);
    canvas.end();
}

} // namespace

void DrawChartOnImage(TSimChart& chart, QImage& image, int width, int height) {
    // Capturing the chart by reference is enough, as the lambda runs before this call returns.
    DrawOnImage(image, width, height,
                [&chart](Canvas& surface, int w, int h) { chart.DrawOnImage(surface, w, h); });
}

void DrawChartOnImage(TornadoChart& chart, QImage& image, int width, int height) {
    DrawOnImage(image, width, height,
                [&chart](Canvas& surface, int w, int h) { chart.DrawOnImage(surface, w, h); });
}

} // namespace korva
