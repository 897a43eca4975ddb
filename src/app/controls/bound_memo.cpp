/*
 * Binds a multi-line edit to a field: typing marks it modified, and leaving by keyboard or focus
 * loss writes it through leave().
 */
#include "app/controls/bound_memo.h"

#include "app/controls/bound_record.h"

#include <QFocusEvent>

namespace korva {

BoundMemo::BoundMemo(RecordBinding& binding, std::string fieldName, QWidget* parent)
    : QPlainTextEdit(parent), BoundControl(binding, std::move(fieldName)) {
    // Tab leaves the memo instead of typing a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for setPlainText(); without this check a reload could put the
        // record into edit state.
        if (!loading_)
            userEdited();
    });
    reload();
}

void BoundMemo::reload() {
    const QString shown = fieldDisplayText();
    // Unchanged text is not set again, as that would reset the cursor and undo history.
    if (shown != toPlainText()) {
        loading_ = true;
        setPlainText(shown);
        loading_ = false;
    }
    clearModified();
}

bool BoundMemo::focusNextPrevChild(bool next) {
    if (isUserEditable() && !leave(false))
        return true;
    return QPlainTextEdit::focusNextPrevChild(next);
}

void BoundMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (isUserEditable())
        leave(true);
}

} // namespace korva
