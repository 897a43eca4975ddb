/*
 * Draws a chart into an image through a print canvas at screen resolution.
 */
#include "app/chart_image.h"

#include "print/print_object.h"
#include "print/qt/qt_canvas.h"
#include "risk/sim_chart.h"

#include <QImage>
#include <algorithm>

namespace korva {

void DrawChartOnImage(TSimChart& chart, QImage& image, int width, int height) {
    // Cut to the image: 900 on an 800-pixel image becomes 800, a negative size 0.
    width = std::clamp(width, 0, image.width());
    height = std::clamp(height, 0, image.height());
    QtPainterCanvas canvas(&image, kScreenPixelsPerInch, kScreenPixelsPerInch, image.size(),
                           QPoint(0, 0));
    chart.DrawOnImage(canvas, width, height);
    canvas.end();
}

} // namespace korva
