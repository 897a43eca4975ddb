#include "print/qt/spoken_note.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace korva {

namespace {

constexpr const char* kNoteName = "korvaSpokenNote";
// Long enough for a reader behind on its events to read a note.
constexpr int kNoteLifeMs = 10000;

QAccessibleInterface* NoteFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object != nullptr && object->isWidgetType() &&
        object->objectName() == QLatin1String(kNoteName))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

void ShowSpokenNote(QWidget* window, const QString& text) {
    if (window == nullptr || text.isEmpty())
        return;
    static const bool installed = [] {
        QAccessible::installFactory(NoteFactory);
        return true;
    }();
    (void)installed;
    // A note of its own for each text: a reader that comes to an earlier note late reads that
    // note's words, not the latest ones twice.
    auto* note = new QWidget(window);
    note->setObjectName(QLatin1String(kNoteName));
    note->setAccessibleName(text);
    note->setGeometry(0, 0, 1, 1);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setFocusPolicy(Qt::NoFocus);
    note->show();
    QTimer::singleShot(kNoteLifeMs, note, &QObject::deleteLater);
}

QStringList SpokenNotes(const QWidget* window) {
    QStringList said;
    for (const QWidget* note : window->findChildren<QWidget*>(QLatin1String(kNoteName)))
        said << note->accessibleName();
    return said;
}

} // namespace korva
