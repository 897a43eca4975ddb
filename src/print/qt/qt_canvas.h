#pragma once
// The drawing surface over QPainter: on a QImage (the preview page, the chart picture, tests) or
// on a printer or PDF writer. Fonts are sized in device pixels from their point size and the
// font's pixels per inch, so text measures on a surface follow its own resolution.

#include "print/canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korva {

// A colour of the engine as Qt draws it; system colours come from the application's palette.
QColor toQColor(Color colour);

class QtPainterCanvas : public Canvas {
public:
    // `device` must outlive the canvas. `physical` is the whole page and `offset` its unprintable
    // left and top border, in device pixels.
    QtPainterCanvas(QPaintDevice* device, int ppiX, int ppiY, QSize physical, QPoint offset);
    ~QtPainterCanvas() override;
    QtPainterCanvas(const QtPainterCanvas&) = delete;
    QtPainterCanvas& operator=(const QtPainterCanvas&) = delete;

    // Begins painting if needed (on a printer this starts the job) and ends it.
    QPainter& painter();
    void end();
    bool painting() const { return painter_.isActive(); }

    int pixelsPerInchX() const override { return ppiX_; }
    int pixelsPerInchY() const override { return ppiY_; }
    int physicalWidth() const override { return physical_.width(); }
    int physicalHeight() const override { return physical_.height(); }
    int printingOffsetX() const override { return offset_.x(); }
    int printingOffsetY() const override { return offset_.y(); }

    void setFont(const FontSpec& font) override;
    const FontSpec& font() const override { return font_; }
    void setFontPixelsPerInch(double ppi) override;
    double fontPixelsPerInch() const override { return fontPpi_; }
    void selectRotatedFont(const RotatedFont& font) override;
    void releaseRotatedFont() override;

    int textWidth(const std::string& text) override;
    double preciseTextWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;
    void textOut(int x, int y, const std::string& text) override;

    void setPenColor(Color colour) override;
    Color penColor() const override { return penColor_; }
    void setPenStyle(PenStyle style) override;
    PenStyle penStyle() const override { return penStyle_; }
    void setPenWidth(int width) override;
    int penWidth() const override { return penWidth_; }
    void setPenMode(PenMode mode) override;
    PenMode penMode() const override { return penMode_; }
    void setBrushColor(Color colour) override;
    Color brushColor() const override { return brushColor_; }
    void setBrushStyle(BrushStyle style) override;
    BrushStyle brushStyle() const override { return brushStyle_; }

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void fillRect(int left, int top, int right, int bottom) override;
    void frameRect(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void polygon(const std::vector<DevicePoint>& points) override;
    void polyline(const std::vector<DevicePoint>& points) override;
    void floodFill(int x, int y, Color colour, FillStyle style) override;
    void stretchDraw(int left, int top, int right, int bottom, const Picture& picture) override;
    void stretchBitmapToDevice(int x, int y, int width, int height,
                               const Picture& picture) override;

protected:
    // Rebind to another device of another size (the preview's image after a zoom change).
    void rebind(QPaintDevice* device, QSize physical);
    // The image behind the surface, when it is one (flood fill works on pixels).
    virtual QImage* pixels() { return nullptr; }

private:
    const QFont& activeFont() const;
    const QFontMetricsF& metrics();
    double fontScale() const;
    void applyPen(QPainter& p);
    void applyBrush(QPainter& p);
    bool penDraws() const;

    QPaintDevice* device_;
    int ppiX_;
    int ppiY_;
    QSize physical_;
    QPoint offset_;
    QPainter painter_;

    FontSpec font_;
    double fontPpi_;
    QFont qfont_;
    std::optional<QFontMetricsF> metrics_;
    bool rotated_ = false;
    QFont rotatedFont_;
    int rotationTenths_ = 0;
    Color rotatedColour_ = clBlack;

    Color penColor_ = clBlack;
    PenStyle penStyle_ = PenStyle::Solid;
    int penWidth_ = 1;
    PenMode penMode_ = PenMode::Copy;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    QPoint position_;
};

// A surface over an image it owns, at a given resolution (96 per inch unless told otherwise).
class QtImageCanvas : public QtPainterCanvas {
public:
    explicit QtImageCanvas(QSize size, int ppi = 96, QColor fill = Qt::white);
    ~QtImageCanvas() override;

    // The image with everything drawn so far (painting is ended first).
    const QImage& image();
    // A new image of `size` filled with `fill`; font, pen and brush stay.
    void resize(QSize size, QColor fill = Qt::white);
    // Fills the whole image, and forgets the texts drawn.
    void clear(QColor fill = Qt::white);

    // Every text drawn since the last clear, where it was drawn: what a screen reader reads of
    // the picture.
    struct DrawnText {
        int x = 0;
        int y = 0;
        int height = 0;
        std::string text;
    };
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
    // The drawn texts in reading order: lines from the top, each line's texts from the left,
    // joined by a space; a line's top and height are its first text's.
    struct ReadingLine {
        int top = 0;
        int height = 0;
        std::string text;
    };
    std::vector<ReadingLine> linesInReadingOrder() const;

    void textOut(int x, int y, const std::string& text) override;

protected:
    QImage* pixels() override;

private:
    std::unique_ptr<QImage> image_;
    int ppi_;
    std::vector<DrawnText> drawnTexts_;
};

} // namespace korva
