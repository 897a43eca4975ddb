#pragma once
// The picture the analysis window's chart is drawn on: an image as large as the screen, so any
// window size can be drawn into it, of which the part the widget covers is shown. Its drawing
// function is run at every redraw and whenever the widget changes size. A screen reader reads it
// as a chart whose description says in words what is drawn, renewed with every drawing; Tab
// reaches it, so the description is read as the chart takes the focus.

#include <QImage>
#include <QWidget>
#include <functional>

namespace korva {

class ChartPicture : public QWidget {
    Q_OBJECT
public:
    // Draws onto the image, filling `width` x `height` pixels from its top left corner.
    using DrawFunction = std::function<void(QImage& image, int width, int height)>;
    // What the drawing shows, in words.
    using DescribeFunction = std::function<QString()>;

    explicit ChartPicture(QWidget* parent = nullptr);

    void setDrawFunction(DrawFunction draw);
    void setDescribeFunction(DescribeFunction describe);
    // Draws the picture anew and shows it.
    void redraw();
    const QImage& image() const { return image_; }
    int redrawCount() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ensureImageCovers(const QSize& size);

    QImage image_;
    DrawFunction draw_;
    DescribeFunction describe_;
    int redraws_ = 0;
};

} // namespace korva
