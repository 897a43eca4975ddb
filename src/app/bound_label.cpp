/*
 * Ties a label to one record field, filled on construction.
 */
#include "app/bound_label.h"

namespace korva {

BoundLabel::BoundLabel(RecordBinding& binding, std::string fieldName, QWidget* parent)
    : QLabel(parent), BoundControl(binding, std::move(fieldName)) {
    // Keeps tags in the field's text literal.
    setTextFormat(Qt::PlainText);
    reload();
}

} // namespace korva
