#pragma once
// A multi-line edit bound to a memo or string field. Enter starts a new line here; the text is
// written when the memo is left or the record is posted.

#include "app/controls/bound_control.h"

#include <QPlainTextEdit>

namespace korva {

class BoundMemo : public QPlainTextEdit, public BoundControl {
    Q_OBJECT

public:
    BoundMemo(RecordBinding& binding, std::string fieldName, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void reload() override;
    QString pendingText() const override { return toPlainText(); }
    bool isUserEditable() const override { return !isReadOnly(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool loading_ = false;
};

} // namespace korva
