#include "app/parts/spoken_events.h"

#include "app/parts/accessible_names.h"
#include "print/qt/spoken_note.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace korva {

namespace {

// An edit reached by Tab takes the focus with nothing selected and its cursor at the start,
// where it rests while the edit is left (a text longer than the edit shows its start). The
// toolkit selects the whole text on Tab, which moves the cursor to the end, and a cursor moved as
// the edit takes the focus is reported before the focus itself: a screen reader then takes the
// edit as focused already and says nothing of it. A selection is spoken too, made and undone at
// every Tab ("350", "selected", "text unselected"), where the value once is enough.
class NoSelectionOnTab : public QObject {
public:
    explicit NoSelectionOnTab(QLineEdit* edit) : QObject(edit) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [edit] {
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
        });
        edit->setCursorPosition(0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Not a line edit any more while it is being destroyed (its base sends the last focus
        // change): nothing to do then.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == nullptr)
            return false;
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
                reason != Qt::ShortcutFocusReason)
                return false;
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(edit, &plain);
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // A message box or a menu over the window is no leaving: the user goes on typing
            // where the cursor was.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // Once the focus is elsewhere: a reader lets a cursor moved in an edit it has left
            // be.
            QPointer<QLineEdit> left = edit;
            QTimer::singleShot(0, edit, [left] {
                if (left && !left->hasFocus()) {
                    left->deselect();
                    left->setCursorPosition(0);
                }
            });
        }
        return false;
    }
};

} // namespace

void ReadWholeValueOnTab(QLineEdit* edit) {
    InstallAccessibleRoles();
    if (edit != nullptr)
        new NoSelectionOnTab(edit);
}

void AnnounceCurrentCell(QAbstractItemView* view) {
    if (!QAccessible::isActive() || view == nullptr || !view->hasFocus())
        return;
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    if (!current.isValid() || table == nullptr || table->tableInterface() == nullptr)
        return;
    QAccessibleInterface* cell = table->tableInterface()->cellAt(current.row(), current.column());
    if (cell == nullptr)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(table->indexOfChild(cell));
    QAccessible::updateAccessibility(&event);
}

void ReadLabelOnTab(QLabel* label) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
}

void AnnounceAtFocus(const QString& text) {
    QWidget* control = QApplication::focusWidget();
    QWidget* window = control != nullptr ? control->window() : QApplication::activeWindow();
    ShowSpokenNote(window, text);
}

} // namespace korva
