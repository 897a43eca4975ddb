#include "app/desktop/qt_user_prompts.h"

#include "app/parts/window_fit.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QShowEvent>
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

// A message box centred on the window it speaks for. The toolkit centres a dialog before it has
// its final size; a message box sizes itself to its text only as it shows, which left long
// messages off-centre.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its text
        const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        if (over == nullptr || !over->isVisible())
            return;
        // The frame the window manager gives the parent, it gives the box too.
        const QRect parentFrame = over->frameGeometry();
        move(CentredIn(parentFrame, size() + (parentFrame.size() - over->size())));
    }
};

} // namespace

QtUserPrompts::~QtUserPrompts() {
    while (busyDepth_ > 0)
        setBusy(false);
}

QWidget* QtUserPrompts::dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Between two windows (one just closed, the next not yet active) the message still belongs
    // over the program's window in front, not in the middle of the screen.
    QWidget* front = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            front = top;
    }
    return front;
}

void QtUserPrompts::showMessage(const std::string& title, const std::string& text) {
    // A message must be readable even while the busy cursor is up.
    const bool busy = busyDepth_ > 0;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    CentredMessageBox box(IconForTitle(title), QString::fromStdString(title),
                          QString::fromStdString(text), QMessageBox::Ok, dialogParent());
    box.exec();
    if (busy)
        QApplication::restoreOverrideCursor();
}

Answer QtUserPrompts::ask(const std::string& title, const std::string& text, bool withCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    CentredMessageBox box(QMessageBox::Question, QString::fromStdString(title),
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
