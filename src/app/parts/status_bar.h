#pragma once
// The scenario input window's status bar: four panels, left to right the run counter (50 pixels,
// centred), the elapsed milliseconds of a run (50 pixels, right-aligned), the progress bar drawn
// here over the remaining width, and the clock (110 pixels). It is the progress display the risk
// engine and the simulation run write to; the run holds the user-interface thread, so the bar
// paints itself at once when asked.

#include "ports/progress_display.h"

#include <QDateTime>
#include <QLocale>
#include <QRect>
#include <QWidget>
#include <array>

class QTimer;

namespace korva {

// " MMM d, HH:mm:ss" in the given locale: a blank, the month abbreviation, the day without a
// leading zero and the 24-hour time (" Jan 5, 14:03:09").
QString ClockText(const QDateTime& when, const QLocale& locale);

class SimulationStatusBar : public QWidget, public ProgressDisplay {
    Q_OBJECT

public:
    static constexpr int CounterWidth = 50;
    static constexpr int ElapsedWidth = 50;
    static constexpr int ClockWidth = 110;
    static constexpr int PanelCount = 4;
    // The teal of the progress bar.
    static QColor barColour() { return QColor(0, 128, 128); }

    explicit SimulationStatusBar(QWidget* parent = nullptr);

    // ProgressDisplay. Panels 0 to 2; a progress value below 100 also sets panel 2's text to the
    // value followed by " %".
    int progressValue() const override { return progress_; }
    void setProgressValue(int percent) override;
    std::string panelText(int panel) const override;
    void setPanelText(int panel, const std::string& text) override;
    void repaint() override;

    // The panel's rectangle in the bar; panel 2 takes what the other three leave.
    QRect panelRect(int panel) const;
    // Width of the progress bar in panel 2: the panel's width times the value / 100, truncated.
    int barWidth() const;
    QString clockText() const { return texts_[3]; }
    // Sets the clock panel from this moment (the timer does it once a second).
    void showTime(const QDateTime& now);
    // How many times the bar has been painted (a run must repaint it while it holds the thread).
    int paintCount() const { return paintCount_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int progress_ = 100;
    std::array<QString, PanelCount> texts_;
    QTimer* clock_ = nullptr;
    int paintCount_ = 0;
};

} // namespace korva
