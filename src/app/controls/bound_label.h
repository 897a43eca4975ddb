#pragma once
// A read-only label bound to a field: shows the field of the current record with its display
// format and follows every change of it.

#include "app/controls/bound_control.h"

#include <QLabel>

namespace korva {

class BoundLabel : public QLabel, public BoundControl {
    Q_OBJECT

public:
    BoundLabel(RecordBinding& binding, std::string fieldName, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void reload() override { setText(fieldDisplayText()); }
    QString pendingText() const override { return text(); }
    bool isUserEditable() const override { return false; }

protected:
    // A text the label cuts off shows in full in a tooltip.
    bool event(QEvent* event) override;
};

} // namespace korva
