#pragma once
// TPrintBarForm: the small borderless window with a caption, a progress bar and an optional
// Cancel button, shown while a document is prepared and while it is printed. Every change
// repaints it at once and lets pending window messages run, so a click on Cancel is noticed
// during long work.

#include "print/print_platform.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace korva {

class TPrintBarForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 287;
    static constexpr int kHeight = 87;

    explicit TPrintBarForm(QWidget* parent = nullptr);

    void AdvanceBar(int step);
    void ShowCaption(const QString& text);
    void SetBarPosition(int position);
    void SetBarMax(int maximum);
    int barPosition() const;
    int barMax() const;
    void setPanelColor(const QColor& colour);
    void setCaptionColor(const QColor& colour);
    void setCancelVisible(bool visible);
    void setCancelCaption(const QString& text);
    QString caption() const;
    bool cancelVisible() const;

    // Runs when Cancel is clicked.
    std::function<void()> onCancel;

private:
    void refresh();

    QFrame* printPanel_;
    QLabel* printCaption_;
    QFrame* panel2_;
    QProgressBar* printBar_;
    QPushButton* cancelBtn_;
    int maximum_ = 100;
};

// The print object's side of the window. The window is deleted later, never while one of its
// own handlers runs.
class QtProgressHost : public ProgressHost {
public:
    QtProgressHost(TKpPrintObject& printObject, QWidget* mainWindow);
    ~QtProgressHost() override;

    void OpenForPreparation(const ProgressSetup& setup) override;
    void OpenForPrinting(const std::string& caption, const std::string& cancelCaption) override;
    void AdvanceBar(int step) override;
    void ShowCaption(const std::string& text) override;
    void SetBarPosition(int position) override;
    void SetBarMax(int maximum) override;
    int BarPosition() const override;
    int BarMax() const override;
    void Hide() override;
    void Show() override;

    TPrintBarForm* form() const { return form_; }

private:
    TKpPrintObject& printObject_;
    QPointer<QWidget> mainWindow_;
    QPointer<TPrintBarForm> form_;
};

} // namespace korva
