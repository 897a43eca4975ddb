#include "app/spoken_events.h"

#include "app/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace korva {

namespace {

constexpr const char* kOwnDescription = "korvaOwnDescription";

// Puts a control's own description back once it loses the focus, after an announcement used it.
class RestoreDescription : public QObject {
public:
    explicit RestoreDescription(QWidget* control) : QObject(control) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            auto* control = static_cast<QWidget*>(watched);
            control->setAccessibleDescription(control->property(kOwnDescription).toString());
            control->setProperty(kOwnDescription, QVariant());
            control->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

// Keeps an edit reached by Tab from selecting its text, without changing the edit while it takes
// the focus: a selection or cursor change reported before the focus itself makes the screen
// reader take the edit as already focused and say nothing of it. The toolkit selects on Tab, so
// the edit is given the focus as for any other reason; its cursor is put at the start while
// nobody is in it (after its text is set, and once the focus has gone), so it rests there.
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
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason) {
                QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(edit, &plain);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A message box or a menu over the window is no leaving: the user goes on typing
            // where the cursor was.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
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

void AnnounceAtFocus(const QString& text) {
    QWidget* control = QApplication::focusWidget();
    AnnounceAt(control, text);
    if (control != nullptr && !text.isEmpty())
        ShowSpokenNote(control->window(), text);
}

void ShowSpokenNote(QWidget* window, const QString& text) {
    if (window == nullptr)
        return;
    auto* note = window->findChild<QWidget*>(QLatin1String(kSpokenNoteName),
                                             Qt::FindDirectChildrenOnly);
    if (note == nullptr) {
        InstallAccessibleRoles();
        note = new QWidget(window);
        note->setObjectName(QLatin1String(kSpokenNoteName));
        note->setGeometry(0, 0, 1, 1); // nothing to see: the note is for the ear
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        note->setFocusPolicy(Qt::NoFocus);
    }
    note->hide();
    note->setAccessibleName(text);
    note->show();
}

void AnnounceAt(QWidget* control, const QString& text) {
    if (control == nullptr || text.isEmpty())
        return;
    if (!control->property(kOwnDescription).isValid()) {
        control->setProperty(kOwnDescription, control->accessibleDescription());
        new RestoreDescription(control);
    } else if (control->accessibleDescription() == text) {
        // The same words again are no change to a screen reader: make them one.
        control->setAccessibleDescription(QString());
    }
    control->setAccessibleDescription(text);
}

} // namespace korva
