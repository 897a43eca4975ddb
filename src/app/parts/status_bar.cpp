/*
 * Keeps one text for each panel and a progress value, and draws them all in paintEvent. The
 * setters store a value and ask for a paint with update(), which happens once control is back in
 * the event loop; a caller that holds the thread calls repaint() to see it at once. A timer feeds
 * the clock panel the same way, and panelRect gives the geometry for both the drawing and the
 * bar's width.
 */
#include "app/parts/status_bar.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace korva {

QString ClockText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when, QStringLiteral(" MMM d, HH:mm:ss"));
}

SimulationStatusBar::SimulationStatusBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { showTime(QDateTime::currentDateTime()); });
    clock_->start();
    // Fills the clock now, since the first tick comes only after a second.
    showTime(QDateTime::currentDateTime());
}

QSize SimulationStatusBar::sizeHint() const {
    return {CounterWidth + ElapsedWidth + ClockWidth + 100, fontMetrics().height() + 6};
}

void SimulationStatusBar::setProgressValue(int percent) {
    progress_ = std::clamp(percent, 0, 100);
    // At 100 the text is left as it stands: 250 is clamped to 100 and changes the bar but not the
    // words over it.
    if (progress_ < 100)
        texts_[2] = QString::number(progress_) + QStringLiteral(" %");
    update();
}

std::string SimulationStatusBar::panelText(int panel) const {
    // Panel 3 is refused here and in setPanelText, so the clock's text is set by showTime alone.
    if (panel < 0 || panel > 2)
        return {};
    return texts_[static_cast<std::size_t>(panel)].toStdString();
}

void SimulationStatusBar::setPanelText(int panel, const std::string& text) {
    if (panel < 0 || panel > 2)
        return;
    texts_[static_cast<std::size_t>(panel)] = QString::fromStdString(text);
    update();
}

// QWidget::repaint is not virtual, so this override is what carries a ProgressDisplay call to it.
void SimulationStatusBar::repaint() {
    QWidget::repaint();
}

void SimulationStatusBar::showTime(const QDateTime& now) {
    texts_[3] = ClockText(now, locale());
    update(panelRect(3));
}

QRect SimulationStatusBar::panelRect(int panel) const {
    // At a width of 500 the middle panel gets 290 and the clock starts at 390. Below 210 it gets 0
    // and the clock runs past the right edge.
    const int middle = std::max(0, width() - CounterWidth - ElapsedWidth - ClockWidth);
    const int widths[PanelCount] = {CounterWidth, ElapsedWidth, middle, ClockWidth};
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += widths[i];
    return QRect(left, 0, widths[panel], height());
}

int SimulationStatusBar::barWidth() const {
    // Multiplied before the division: 290 * 33 / 100 is 95, where 33 / 100 first would give 0.
    return panelRect(2).width() * progress_ / 100;
}

void SimulationStatusBar::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int flags[PanelCount] = {
        Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignHCenter | Qt::AlignTop, Qt::AlignLeft | Qt::AlignVCenter};
    for (int i = 0; i < PanelCount; ++i) {
        const QRect panel = panelRect(i).adjusted(1, 1, -2, -1);
        if (i == 2) {
            // The bar is measured on the whole panel but drawn in the inset one, 3 pixels
            // narrower, hence the std::min below: at 100 a bar of 290 is cut to 287.
            const int bar = barWidth();
            if (bar == 0)
                painter.fillRect(panel, Qt::white);
            else
                painter.fillRect(
                    QRect(panel.left(), panel.top(), std::min(bar, panel.width()), panel.height()),
                    barColour());
        }
        // A sunken frame around every panel.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(panel.adjusted(3, 1, -3, 0), flags[i],
                         texts_[static_cast<std::size_t>(i)]);
    }
}

} // namespace korva
