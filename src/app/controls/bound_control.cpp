/*
 * Links a control to its field: it registers with the binding, looks the field up by name on each
 * use, and passes pending text on for writing. Derived controls call userEdited() on a change and
 * leave() when done; the free functions below serve their colours, keys and tooltips.
 */
#include "app/controls/bound_control.h"

#include "app/controls/bound_record.h"

#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace korva {

BoundControl::BoundControl(RecordBinding& binding, std::string fieldName)
    : binding_(&binding), fieldName_(std::move(fieldName)) {
    binding_->attach(this);
}

BoundControl::~BoundControl() {
    // binding_ is null once forgetBinding() has run. detach() only compares pointers, so it can
    // run though the derived part is already destroyed.
    if (binding_)
        binding_->detach(this);
}

int BoundControl::fieldIndex() const {
    return binding_ ? binding_->table().findField(fieldName_) : -1;
}

QString BoundControl::fieldDisplayText() const {
    const int index = fieldIndex();
    if (index < 0 || binding_->table().recordCount() == 0)
        return {};
    return QString::fromStdString(binding_->table().field(index).displayText());
}

void BoundControl::userEdited() {
    if (!binding_)
        return;
    RecordSet& table = binding_->table();
    if (table.recordCount() > 0 && table.state() == RecordSet::State::Browse)
        table.edit();
    // Set even when there is no record; writeControl() then reloads the control and drops the
    // text.
    modified_ = true;
}

bool BoundControl::leave(bool deferred) {
    return binding_ ? binding_->writeControl(*this, deferred) : true;
}

void SetBackgroundColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QColor BackgroundColour(const QWidget* widget) {
    return widget->palette().color(widget->backgroundRole());
}

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void ShowCutOffText(QWidget* widget, const QPoint& globalPos, const QString& text, int available) {
    // Strictly wider: a 120-pixel text in 120 pixels fits and hides the tooltip.
    if (!text.isEmpty() && widget->fontMetrics().horizontalAdvance(text) > available)
        QToolTip::showText(globalPos, text, widget);
    else
        QToolTip::hideText();
}

} // namespace korva
