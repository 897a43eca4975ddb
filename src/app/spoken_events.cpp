#include "app/spoken_events.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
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

// Undoes the toolkit's selection of a whole text on Tab, once the edit has made it.
class NoSelectionOnTab : public QObject {
public:
    explicit NoSelectionOnTab(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason) {
                QPointer<QLineEdit> edit = static_cast<QLineEdit*>(watched);
                QTimer::singleShot(0, edit, [edit] {
                    if (edit) {
                        edit->deselect();
                        edit->home(false);
                    }
                });
            }
        }
        return false;
    }
};

} // namespace

void ReadWholeValueOnTab(QLineEdit* edit) {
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
