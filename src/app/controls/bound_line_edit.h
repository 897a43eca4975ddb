#pragma once
// A single-line edit bound to a field of the current record. Typing puts the record into edit
// state; the text is written when the edit is left (Tab, Enter, a click elsewhere) or the record
// is posted. A text that is not a valid number or date for the field keeps the focus here with
// the conversion message. In the data-entry windows Enter moves on as Tab does.

#include "app/controls/bound_control.h"

#include <QLineEdit>

namespace korva {

class BoundLineEdit : public QLineEdit, public BoundControl {
    Q_OBJECT

public:
    BoundLineEdit(RecordBinding& binding, std::string fieldName, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void reload() override;
    QString pendingText() const override { return text(); }
    bool isUserEditable() const override { return !isReadOnly(); }

    // A text the program computed for a read-only edit; written when the record is posted.
    void setProgramText(const QString& text);

    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool enterMovesFocus_ = true;
};

} // namespace korva
