#pragma once
// An editable drop-down bound to a string field: the user picks one of its items or types a text
// of at most the field's width. Picking an item writes the field at once; a typed text is written
// when the box is left or the record is posted. Enter moves on as Tab does.

#include "app/controls/bound_control.h"

#include <QComboBox>

namespace korva {

class BoundComboBox : public QComboBox, public BoundControl {
    Q_OBJECT

public:
    BoundComboBox(RecordBinding& binding, std::string fieldName, const QStringList& items,
                  QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void reload() override;
    QString pendingText() const override { return currentText(); }
    bool isUserEditable() const override { return true; }

signals:
    // The text shown changed, by the user or by another record becoming current.
    void shownTextChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace korva
