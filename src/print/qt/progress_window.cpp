/*
 * Shows a small always-on-top progress window while a document is prepared or printed, and drives
 * it for the print object. The second class configures, places and shows the window and passes bar
 * and caption calls on to it, doing nothing when the window is gone. Caption and position updates
 * repaint at once and then run pending events, so a Cancel click can arrive while the caller is
 * still busy. That click travels back through onCancel to ConfirmCancel of a print object, so
 * callers must expect it inside an ordinary progress update.
 */
#include "print/qt/progress_window.h"

#include "print/print_object.h"
#include "print/qt/qt_canvas.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace korva {

namespace {

// Without auto-fill a child widget would leave its background to its parent, and the Window colour
// set here would not show.
void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The size is in pixels because the controls are placed at fixed pixel positions; a point size
// would change with the screen's resolution.
QFont systemFont() {
    QFont font("System");
    font.setPixelSize(13);
    return font;
}

} // namespace

TPrintBarForm::TPrintBarForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("PrintBarForm");
    setFixedSize(kWidth, kHeight);
    setBackground(this, QColor(128, 0, 0)); // maroon
    setFont(systemFont());

    printPanel_ = new QFrame(this);
    printPanel_->setObjectName("PrintPanel");
    printPanel_->setGeometry(0, 0, kWidth, kHeight);
    printPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    printPanel_->setLineWidth(3);
    setBackground(printPanel_, toQColor(clInfoBk));

    printCaption_ = new QLabel(printPanel_);
    printCaption_->setObjectName("PrintCaption");
    printCaption_->setGeometry(6, 6, 275, 21);
    printCaption_->setAlignment(Qt::AlignCenter);
    QFont captionFont("Arial");
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    printCaption_->setFont(captionFont);
    // Needs printCaption_ to exist already, as it edits the label's palette.
    setCaptionColor(toQColor(clInfoText));

    panel2_ = new QFrame(printPanel_);
    panel2_->setObjectName("Panel2");
    panel2_->setGeometry(26, 31, 236, 22);
    panel2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel2_->setLineWidth(2);
    setBackground(panel2_, Qt::white);

    printBar_ = new QProgressBar(panel2_);
    printBar_->setObjectName("PrintBar");
    // Leaves 4 pixels on every side of the 236 by 22 panel, enough to keep its 2-pixel frame
    // visible.
    printBar_->setGeometry(4, 4, 228, 14);
    printBar_->setRange(0, 100);
    printBar_->setValue(0);
    printBar_->setTextVisible(false);

    cancelBtn_ = new QPushButton("Cancel", printPanel_);
    cancelBtn_->setObjectName("CancelBtn");
    cancelBtn_->setGeometry(108, 56, 77, 22);
    cancelBtn_->setFont(systemFont());
    QPalette buttonPalette = cancelBtn_->palette();
    buttonPalette.setColor(QPalette::ButtonText, Qt::black);
    cancelBtn_->setPalette(buttonPalette);
    // Hidden explicitly, otherwise the button would appear together with its parent.
    cancelBtn_->hide();
    connect(cancelBtn_, &QPushButton::clicked, this, [this] {
        // Looked up at each click, so the handler can be set after construction and cleared again.
        if (onCancel) {
            onCancel();
        }
    });
}

// Repaints directly because the caller may not return to the event loop for a while. processEvents
// can then run other handlers, including Cancel, before this returns.
void TPrintBarForm::refresh() {
    if (isVisible()) {
        repaint();
    }
    QCoreApplication::processEvents();
}

void TPrintBarForm::AdvanceBar(int step) {
    // With a maximum of 100, a step of 10 from 95 stops at 100; a negative step stops at 0.
    printBar_->setValue(std::clamp(printBar_->value() + step, 0, maximum_));
    refresh();
}

void TPrintBarForm::ShowCaption(const QString& text) {
    printCaption_->setText(text);
    refresh();
}

void TPrintBarForm::SetBarPosition(int position) {
    printBar_->setValue(std::clamp(position, 0, maximum_));
    refresh();
}

void TPrintBarForm::SetBarMax(int maximum) {
    // A bar of maximum 0 stays empty (a range of 0 to 0 would show a busy indicator instead).
    maximum_ = std::max(0, maximum);
    // For a maximum of 0 the bar gets the range 0 to 1, while maximum_ stays 0 and holds later
    // positions at 0.
    printBar_->setMaximum(std::max(1, maximum_));
    printBar_->setValue(std::min(printBar_->value(), maximum_));
}

int TPrintBarForm::barPosition() const {
    return printBar_->value();
}

int TPrintBarForm::barMax() const {
    // Not the bar's own maximum, which is 1 when the requested one is 0.
    return maximum_;
}

void TPrintBarForm::setPanelColor(const QColor& colour) {
    setBackground(printPanel_, colour);
}

void TPrintBarForm::setCaptionColor(const QColor& colour) {
    QPalette palette = printCaption_->palette();
    palette.setColor(QPalette::WindowText, colour);
    printCaption_->setPalette(palette);
}

void TPrintBarForm::setCancelVisible(bool visible) {
    cancelBtn_->setVisible(visible);
}

void TPrintBarForm::setCancelCaption(const QString& text) {
    cancelBtn_->setText(text);
}

QString TPrintBarForm::caption() const {
    return printCaption_->text();
}

bool TPrintBarForm::cancelVisible() const {
    // isVisible would also be false whenever the whole window is hidden; isHidden reflects the
    // button's own setting.
    return !cancelBtn_->isHidden();
}

// ---- The print object's side ---------------------------------------------------------------

QtProgressHost::QtProgressHost(TKpPrintObject& printObject, QWidget* mainWindow)
    : printObject_(printObject), mainWindow_(mainWindow), form_(new TPrintBarForm(mainWindow)) {
    // Falls back to this host's own print object when none is active. The handler captures this,
    // so it must not outlive the host.
    form_->onCancel = [this] {
        // The button acts on the document whose window is showing.
        TKpPrintObject* active = printObject_.Document().ActivePrintObject;
        (active != nullptr ? *active : printObject_).ConfirmCancel();
    };
}

QtProgressHost::~QtProgressHost() {
    if (form_) {
        form_->hide();
        // Cleared before the deferred deletion, since the window still exists until the event loop
        // deletes it and must not call into a destroyed host.
        form_->onCancel = nullptr;
        form_->deleteLater();
    }
}

void QtProgressHost::OpenForPreparation(const ProgressSetup& setup) {
    if (!form_) {
        return;
    }
    form_->setPanelColor(toQColor(setup.panelColor));
    form_->setCaptionColor(toQColor(setup.captionColor));
    form_->setCancelVisible(setup.showCancel);
    form_->setCancelCaption(QString::fromStdString(setup.cancelCaption));
    form_->SetBarMax(setup.barMax);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form_->move(area.center() - QPoint(TPrintBarForm::kWidth / 2, TPrintBarForm::kHeight / 2));
    }
    form_->show();
    // Comes last because it runs pending events; by then colours, button, range and position are
    // in place.
    form_->ShowCaption(QString::fromStdString(setup.caption));
}

// Sets no colours or bar range, so those of the last preparation stay in force. Cancel is offered
// here regardless of the earlier setup.
void QtProgressHost::OpenForPrinting(const std::string& caption, const std::string& cancelCaption) {
    if (!form_) {
        return;
    }
    form_->setCancelVisible(true);
    form_->setCancelCaption(QString::fromStdString(cancelCaption));
    // With neither a main window nor an active one, the window stays where it was.
    QWidget* main = mainWindow_ ? mainWindow_.data() : QApplication::activeWindow();
    if (main != nullptr) {
        const QRect frame = main->frameGeometry();
        // Puts a third of the spare room to the left and above: with 600 pixels to spare, 200 lie
        // left and 400 right.
        form_->move(frame.left() + (frame.width() - TPrintBarForm::kWidth) / 3,
                    frame.top() + (frame.height() - TPrintBarForm::kHeight) / 3);
    }
    form_->show();
    form_->ShowCaption(QString::fromStdString(caption));
}

void QtProgressHost::AdvanceBar(int step) {
    if (form_) {
        form_->AdvanceBar(step);
    }
}

void QtProgressHost::ShowCaption(const std::string& text) {
    if (form_) {
        form_->ShowCaption(QString::fromStdString(text));
    }
}

void QtProgressHost::SetBarPosition(int position) {
    if (form_) {
        form_->SetBarPosition(position);
    }
}

void QtProgressHost::SetBarMax(int maximum) {
    if (form_) {
        form_->SetBarMax(maximum);
    }
}

int QtProgressHost::BarPosition() const {
    return form_ ? form_->barPosition() : 0;
}

int QtProgressHost::BarMax() const {
    return form_ ? form_->barMax() : 0;
}

void QtProgressHost::Hide() {
    if (form_) {
        form_->hide();
    }
}

void QtProgressHost::Show() {
    if (form_) {
        form_->show();
        // Draws at once without running pending events, so no Cancel click is handled here.
        form_->repaint();
    }
}

} // namespace korva
