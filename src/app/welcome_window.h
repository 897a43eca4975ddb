#pragma once
// TWelcomeForm: the borderless greeting shown at start and from the main window's "Welcome"
// button. It describes the program, links to the user guide and the contact information, and
// carries the "Don't show this screen again" box, which the main window stores in the settings
// file after each showing. The box keeps its state while the program runs.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QWidget;

namespace korva {

class LinkLabel;
class UserPrompts;

class TWelcomeForm : public QDialog {
    Q_OBJECT
public:
    explicit TWelcomeForm(UserPrompts& prompts, QWidget* parent = nullptr);

    bool dontShowAgain() const;

    QCheckBox* dontShowAgainBox() const { return CheckBoxDontShow_; }
    QPushButton* startButton() const { return BitBtnStart_; }
    LinkLabel* userGuideLink() const { return LabelUserGuide_; }
    LinkLabel* contactLink() const { return LabelContact_; }
    QWidget* panel() const { return Panel1_; }

    // Handlers.
    void BitBtnStartClick();
    void LabelUserGuideClick();
    void LabelContactClick();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();

    UserPrompts& prompts_;
    QWidget* Panel1_ = nullptr;
    QCheckBox* CheckBoxDontShow_ = nullptr;
    QPushButton* BitBtnStart_ = nullptr;
    LinkLabel* LabelUserGuide_ = nullptr;
    LinkLabel* LabelContact_ = nullptr;
};

} // namespace korva
