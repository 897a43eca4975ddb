/*
 * Serves assistive tools the content, selection and cursor of a QLineEdit through Qt's text and
 * editable text interfaces, which interface_cast() hands out. Nothing is cached: each answer is
 * taken from the live widget. The methods that return characters or count them go through
 * readableText(), so an edit that hides its input looks empty to them, while the editing methods
 * work on the real text and do nothing on a read-only edit. Offsets count from 0 and a range's end
 * is exclusive.
 */
#include "app/parts/accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace korva {

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
    // Objects connected to these signals can be reported as related to this edit; the signals are
    // given by signature.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* AccessibleLineEdit::edit() const {
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

QString AccessibleLineEdit::readableText() const {
    // Any echo mode other than Normal counts as hidden, not just Password.
    return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
}

QString AccessibleLineEdit::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return readableText();
    QString said = QAccessibleWidget::text(t);
    // The placeholder only fills in when the base class finds no description, so an explicit one
    // wins.
    if (t == QAccessible::Description && said.isEmpty())
        said = edit()->placeholderText();
    return said;
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (!edit()->isReadOnly())
        edit()->setText(text);
}

QAccessible::State AccessibleLineEdit::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    // The same test as in readableText(), so a text reported as empty for being hidden is also
    // flagged as such.
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    return state;
}

void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType t) {
    // With several base classes each interface sits at its own address, so the cast must come
    // before the conversion to void*.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Both offsets are already 0 here, so the caller gets an empty range. With "50" selected in
    // "350" the result is 1 and 3.
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = static_cast<int>(edit()->selectionStart());
    *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
}

int AccessibleLineEdit::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
    // A line edit holds one selection, so adding one replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        edit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The edit wants a start and a length: offsets 1 and 3 become start 1, length 2.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const {
    return edit()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
    // Without this check, offsets 3 and 2 would give mid() a length of -1, which means the rest of
    // the text.
    if (startOffset > endOffset)
        return {};
    return readableText().mid(startOffset, endOffset - startOffset);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    // An offset of -2 stands for the cursor, and is resolved before the base class searches for
    // the boundary.
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    if (offset == -2)
        offset = cursorPosition();
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const {
    return static_cast<int>(readableText().size());
}

QRect AccessibleLineEdit::characterRect(int offset) const {
    // Where the character is drawn, near enough for a magnifier to follow: the text starts at
    // the contents' left edge (a text longer than the edit is scrolled; that is not followed).
    const QString shown = readableText();
    // The position after the last character has no rectangle either.
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(edit()->font());
    const QRect contents = edit()->contentsRect().marginsRemoved(edit()->textMargins());
    // For offset 2 in "350" this is the left edge plus 2 pixels plus the width of "35".
    const int x = contents.left() + 2 + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(x, contents.top() + (contents.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    // The interface works in screen coordinates; offsetAtPoint() maps the other way.
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
    // The order decides where the cursor stays: at startIndex, which the edit then keeps in view.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run over the whole text, with no attributes of its own.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
    // Takes the real text, since readableText() would wipe a hidden one. Offsets 1 and 3 turn
    // "350" into "3".
    if (!edit()->isReadOnly())
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void AccessibleLineEdit::insertText(int offset, const QString& text) {
    if (edit()->isReadOnly())
        return;
    edit()->setText(edit()->text().insert(offset, text));
    // setText() leaves the cursor at the end, so it is put back behind the insertion: "2" at
    // offset 1 of "350" gives "3250" and cursor 2.
    edit()->setCursorPosition(offset + static_cast<int>(text.size()));
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
    if (edit()->isReadOnly())
        return;
    edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    // Replacing 0 to 2 of "350" by "4" gives "40" and cursor 1.
    edit()->setCursorPosition(startOffset + static_cast<int>(text.size()));
}

} // namespace korva
