/*
 * Shows a field as plain text and answers tooltip requests for text that may be cut off.
 */
#include "app/controls/bound_label.h"

#include <QHelpEvent>
#include <algorithm>

namespace korva {

BoundLabel::BoundLabel(RecordBinding& binding, std::string fieldName, QWidget* parent)
    : QLabel(parent), BoundControl(binding, std::move(fieldName)) {
    setTextFormat(Qt::PlainText);
    reload();
}

bool BoundLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !wordWrap()) {
        // A negative indent counts as 0: 100 pixels of contents with margin 2 and indent -1 leave
        // 96.
        ShowCutOffText(this, static_cast<QHelpEvent*>(event)->globalPos(), text(),
                       contentsRect().width() - 2 * margin() - std::max(indent(), 0));
        return true;
    }
    return QLabel::event(event);
}

} // namespace korva
