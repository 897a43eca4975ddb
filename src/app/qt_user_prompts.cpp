#include "app/qt_user_prompts.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QString>

namespace korva {

namespace {

// "Error" gets the error icon and "Contact Information!" the information icon. The warnings
// ("Warning", "Warning!": the scenario checks, a missing user guide) show their text alone, with
// no icon beside it.
QMessageBox::Icon IconForTitle(const std::string& title) {
    if (title == "Error")
        return QMessageBox::Critical;
    if (title.rfind("Warning", 0) == 0)
        return QMessageBox::NoIcon;
    return QMessageBox::Information;
}

} // namespace

QtUserPrompts::~QtUserPrompts() {
    while (busyDepth_ > 0)
        setBusy(false);
}

QWidget* QtUserPrompts::dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtUserPrompts::showMessage(const std::string& title, const std::string& text) {
    // A message must be readable even while the busy cursor is up.
    const bool busy = busyDepth_ > 0;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(IconForTitle(title), QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, dialogParent());
    box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
}

Answer QtUserPrompts::ask(const std::string& title, const std::string& text, bool withCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title),
                    QString::fromStdString(text), buttons, dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

void QtUserPrompts::setBusy(bool busy) {
    if (busy) {
        if (busyDepth_++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0) {
        if (--busyDepth_ == 0)
            QApplication::restoreOverrideCursor();
    }
}

} // namespace korva
