#pragma once
// Draws a chart on an image through a Qt drawing surface (canvas mode of the print object).

class QImage;

namespace korva {

class TSimChart;
class TornadoChart;

// Fill `width` x `height` pixels from the image's top left corner with the chart (clamped to the
// image). The image's own resolution is ignored: the chart is drawn at the screen's 96 pixels
// per inch.
void DrawChartOnImage(TSimChart& chart, QImage& image, int width, int height);
void DrawChartOnImage(TornadoChart& chart, QImage& image, int width, int height);

} // namespace korva
