/*
 * Keeps an editable drop-down and a record field in step. The constructor fills the list, connects
 * the signals and then shows the field through reload(). A change by the user marks the control as
 * modified; leave() then hands the text to the binding, after a pick, a keyboard move or a loss of
 * focus.
 */
#include "app/controls/bound_combo_box.h"

#include "app/controls/bound_record.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace korva {

BoundComboBox::BoundComboBox(RecordBinding& binding, std::string fieldName,
                             const QStringList& items, QWidget* parent)
    : QComboBox(parent), BoundControl(binding, std::move(fieldName)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    const int index = fieldIndex();
    if (index >= 0) {
        const FieldDef& def = binding.table().fieldDef(index);
        if (def.type == FieldType::String && def.size > 0)
            lineEdit()->setMaxLength(def.size);
    }
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userEdited(); });
    // A pick must be marked as edited first, since writeControl() returns at once for an
    // unmodified control.
    connect(this, &QComboBox::activated, this, [this] {
        userEdited();
        leave(false);
    });
    connect(this, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { emit shownTextChanged(text); });
    reload();
}

void BoundComboBox::reload() {
    const QString shown = fieldDisplayText();
    const int item = findText(shown);
    if (item >= 0)
        setCurrentIndex(item);
    else
        setCurrentIndex(-1);
    // An editable box shows any stored text, also one that is none of its items.
    if (currentText() != shown)
        setEditText(shown);
    clearModified();
}

bool BoundComboBox::focusNextPrevChild(bool next) {
    // Returning true tells Qt the move was handled, so a refused text keeps the focus here.
    if (!leave(false))
        return true;
    return QComboBox::focusNextPrevChild(next);
}

void BoundComboBox::keyPressEvent(QKeyEvent* event) {
    // The box holds the focus for its edit part and hands the keys on to it.
    if (IsEnterKey(event->key()) && !view()->isVisible()) {
        // focusNextChild() comes back through focusNextPrevChild(), so Enter makes the same check
        // as Tab.
        focusNextChild();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void BoundComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        leave(true);
}

} // namespace korva
