#pragma once
// Enter and Return on a focused push button press it, as Space does. The program's windows keep
// their push buttons from being default buttons (Enter in their edits and grids must never press
// one), so without this only Space would work a button from the keyboard. Installed once on the
// application, it serves every window alike; edits keep their own Enter, which moves on as Tab.

#include <QObject>

class QLineEdit;

namespace korva {

// Enter in `edit` moves on as Tab does (the edit's value is taken as it is left), and goes no
// further: in a dialog it never reaches a button or the dialog itself.
void EnterMovesOn(QLineEdit* edit);

class EnterPressesFocusedButton : public QObject {
    Q_OBJECT

public:
    explicit EnterPressesFocusedButton(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace korva
