#include "app/parts/chart_picture.h"

#include "app/parts/accessible_names.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <algorithm>

namespace korva {

namespace {

// 96 pixels per inch, in pixels per metre: the resolution the chart measures its text at.
constexpr int kDotsPerMeter = 3780;

} // namespace

ChartPicture::ChartPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    QSize screen(1280, 1024);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screen = screen.expandedTo(primary->size());
    }
    ensureImageCovers(screen);
    InstallAccessibleRoles();
    // A Tab stop, so a screen reader reaches the chart and reads its description like any
    // control's; the mouse does not take the focus from where the user typed.
    setFocusPolicy(Qt::TabFocus);
}

void ChartPicture::ensureImageCovers(const QSize& size) {
    if (!image_.isNull() && image_.width() >= size.width() && image_.height() >= size.height()) {
        return;
    }
    const QSize wanted = size.expandedTo(image_.size());
    image_ = QImage(wanted, QImage::Format_RGB32);
    image_.setDotsPerMeterX(kDotsPerMeter);
    image_.setDotsPerMeterY(kDotsPerMeter);
    image_.fill(Qt::white);
}

void ChartPicture::setDrawFunction(DrawFunction draw) {
    draw_ = std::move(draw);
}

void ChartPicture::setDescribeFunction(DescribeFunction describe) {
    describe_ = std::move(describe);
}

void ChartPicture::redraw() {
    ensureImageCovers(size());
    if (draw_) {
        draw_(image_, width(), height());
    }
    if (describe_) {
        const QString description = describe_();
        if (description != accessibleDescription()) {
            setAccessibleDescription(description);
        }
    }
    ++redraws_;
    update();
}

void ChartPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_, QRect(QPoint(0, 0), size()));
    if (hasFocus()) {
        // Where the keyboard is, for those who see the screen too.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void ChartPicture::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ChartPicture::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ChartPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redraw();
}

} // namespace korva
