#pragma once
// TRationForm, the ration table window: the user edits the names, as-fed prices and dry-matter
// contents of the eight ingredients, the eight rations as percentages of dry matter, and the
// notes. Each ration's total stands under its column, red above 100, aqua at exactly 100 and
// yellow below. The main window opens it modally; closing it posts the record.

#include "app/controls/bound_record.h"

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace korva {

class BoundLineEdit;
class BoundMemo;
class Workspace;

class TRationForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int WindowWidth = 819;
    static constexpr int WindowHeight = 600;

    // The window edits the workspace's Ration table; `prompts` shows its messages.
    TRationForm(Workspace& workspace, UserPrompts& prompts, QWidget* parent = nullptr);

    // The edit of a field ("Name1", "Price2", "DM3", "A1" ... "H8"); nullptr for another name.
    BoundLineEdit* edit(const std::string& fieldName) const;
    BoundMemo* notes() const { return notes_; }
    // The total label of ration 0 (A) ... 7 (H): TA ... TH.
    QLabel* totalLabel(int ration) const { return totals_[static_cast<std::size_t>(ration)]; }
    QPushButton* printButton() const { return BitBtnPrint; }
    QPushButton* userGuideButton() const { return BitBtn4; }
    QPushButton* closeButton() const { return BitBtn2; }
    // The maker's logo the ration summary report prints; never shown here.
    QLabel* logoMaker() const { return ImageLogoMaker; }

    // Closing posts a pending edit; a text that does not convert keeps the window open.
    void done(int result) override;

signals:
    // "Ration Summary ": the report prints the ration table.
    void rationSummaryRequested();

private:
    void FormCreate();
    void DataSource1DataChange();
    void BitBtnPrintClick();
    void BitBtn4Click();

    void buildGrid(QWidget* panel);
    void buildNotes(QWidget* panel);
    void setTabOrder();
    // The edits of ingredient row `n` named after the ingredient the row shows and the captions
    // above their columns: "Barley, Backround 1 (%)".
    void nameIngredientRow(int n);

    UserPrompts& prompts_;
    RecordBinding binding_;
    // Edits by field position in the Ration table (0 ... 87).
    std::array<BoundLineEdit*, 88> edits_{};
    std::array<QLabel*, 8> totals_{};
    BoundMemo* notes_ = nullptr;
    // The captions over the columns, which name the edits below them.
    QLabel* grainNote_ = nullptr;
    QLabel* priceCaption_ = nullptr;
    QLabel* dmCaption_ = nullptr;
    std::array<QLabel*, 2> bandCaptions_{};   // background, finishing
    std::array<QLabel*, 8> rationCaptions_{}; // 1 .. 4 of each band
    QPushButton* BitBtnPrint = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* ImageLogoMaker = nullptr;
};

} // namespace korva
