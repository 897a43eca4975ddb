#include "app/controls/bound_line_edit.h"

#include "app/controls/bound_record.h"
#include "app/parts/spoken_events.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace korva {

BoundLineEdit::BoundLineEdit(RecordBinding& binding, std::string fieldName, QWidget* parent)
    : QLineEdit(parent), BoundControl(binding, std::move(fieldName)) {
    const int index = fieldIndex();
    if (index >= 0) {
        const FieldDef& def = binding.table().fieldDef(index);
        if (def.type == FieldType::String && def.size > 0)
            setMaxLength(def.size);
    }
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
    reload();
    ReadWholeValueOnTab(this);
}

void BoundLineEdit::reload() {
    const QString shown = fieldDisplayText();
    if (shown != text())
        setText(shown);
    setCursorPosition(0);
    clearModified();
}

void BoundLineEdit::setProgramText(const QString& newText) {
    if (newText == text())
        return;
    setText(newText);
    setCursorPosition(0);
    programEdited();
}

bool BoundLineEdit::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // The room QLineEdit lays its text out in: inside the frame and the text margins, less
        // its fixed two pixels each side.
        constexpr int kTextMargin = 2;
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        const QMargins margins = textMargins();
        const int available = contents.width() - margins.left() - margins.right() - 2 * kTextMargin;
        ShowCutOffText(this, static_cast<QHelpEvent*>(event)->globalPos(), text(), available);
        return true;
    }
    return QLineEdit::event(event);
}

void BoundLineEdit::keyPressEvent(QKeyEvent* event) {
    if (enterMovesFocus_ && IsEnterKey(event->key())) {
        // Enter is swallowed and moves on as Tab would, to the next field to type into: the
        // read-only ones (a scenario's number, its derived end dates) are Tab stops to be read,
        // not stops of data entry.
        focusNextChild();
        for (int hops = 0; hops < 16; ++hops) {
            auto* next = qobject_cast<BoundLineEdit*>(QApplication::focusWidget());
            if (next == nullptr || !next->isReadOnly() || next == this)
                break;
            next->focusNextChild();
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool BoundLineEdit::focusNextPrevChild(bool next) {
    // Leaving by the keyboard: a refused text keeps the focus where it is.
    if (isUserEditable() && !leave(false))
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

void BoundLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window coming to the front (a message box, a menu) does not leave the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (isUserEditable())
        leave(true);
}

} // namespace korva
