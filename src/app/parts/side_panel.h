#pragma once
// The left-hand column of the scenario analysis and risk drivers windows: the program's logo on
// top, a column of buttons, the maker's logo at the foot.

#include <QString>
#include <functional>

class QColor;
class QFrame;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace korva {

class SidePanel {
public:
    // The panel, a child of `owner`, with the program's logo in place.
    explicit SidePanel(QWidget* owner);

    // A button (MakeWindowButton) below the ones already there.
    QPushButton* addButton(const char* objectName, const QString& text, const QString& hint);
    // The maker's logo at the foot; returns the finished panel.
    QFrame* finish();

private:
    QFrame* panel_;
    QVBoxLayout* column_;
};

// The side panel of a window that shows what a report prints (Risk Drivers, Marketing Plans):
// Close, the print button, Export CSV and User Guide, in that order, each doing what it is given.
struct ReportWindowButtons {
    QString printText;  // "Print\nRisk\nDrivers"
    QString printHint;  // the print button's hint
    QString exportHint; // what Export CSV saves
    std::function<void()> close, print, exportCsv, userGuide;
};
QFrame* MakeReportWindowPanel(QWidget* owner, const ReportWindowButtons& buttons);

// A push button that Enter in a window's edits and grids never presses: none is a default
// button.
QPushButton* MakeWindowButton(QWidget* parent, const char* objectName, const QString& text,
                              const QString& hint);

// Bold button text in `colour`.
void ColourButtonText(QPushButton* button, const QColor& colour);

} // namespace korva
