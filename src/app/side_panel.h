#pragma once
// The left-hand column of the scenario analysis and risk drivers windows: the program's logo on
// top, a column of buttons, the maker's logo at the foot.

#include <QString>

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

// A push button that Enter in a window's edits and grids never presses: none is a default
// button.
QPushButton* MakeWindowButton(QWidget* parent, const char* objectName, const QString& text,
                              const QString& hint);

// Bold button text in `colour`.
void ColourButtonText(QPushButton* button, const QColor& colour);

} // namespace korva
