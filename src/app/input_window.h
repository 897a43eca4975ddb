#pragma once
// TInputForm, the scenario input window: the user types the current scenario of the Scenario
// table and starts its simulation. The stage end dates and weights follow every change; the
// ration table is shown read-only so that the rations can be chosen; the status bar shows a
// run's progress. Every request to close runs the simulation first, unless "&Close" was pressed;
// a refused run keeps the window open.

#include "app/controls/bound_record.h"
#include "data/scenario_table.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace korva {

class BoundComboBox;
class BoundLabel;
class BoundLineEdit;
class BoundRadioGroup;
class ExchangeLink;
class SimulationStatusBar;
class Workspace;

// "(mm/dd/yyyy)" for "M/d/yyyy", "(dd.mm.yyyy)" for "dd.MM.yyyy": the short date format as the
// date captions spell it.
QString DateFormatCaption(const std::string& pattern);

class TInputForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int WindowWidth = 811;
    static constexpr int WindowHeight = 664;

    // The window edits the current record of the workspace's Scenario table and shows its Ration
    // table; `prompts` shows the messages, the busy cursor and the run's warnings.
    TInputForm(Workspace& workspace, UserPrompts& prompts, QWidget* parent = nullptr);
    ~TInputForm() override;

    // The edit of a scenario field by name ("InWt", "OutDateFinish"); nullptr for the fields that
    // have none here.
    BoundLineEdit* edit(const std::string& fieldName) const;
    BoundLineEdit* edit(scenario::Field field) const;
    BoundComboBox* rationBox(bool finishing) const {
        return finishing ? finishRation_ : bkgRation_;
    }
    BoundRadioGroup* priceMode() const { return priceMode_; }
    // The cell of ration 0 (A) ... 7 (H) and ingredient 1 ... 8 in the read-only ration panel.
    BoundLabel* rationCell(int ration, int ingredient) const;
    SimulationStatusBar* statusBar() const { return StatusBar1; }
    ExchangeLink* exchangeLink(int index) const { return links_[static_cast<std::size_t>(index)]; }
    QPushButton* runButton() const { return BitBtnRun; }
    QPushButton* closeButton() const { return BitBtnClose; }
    QPushButton* userGuideButton() const { return BitBtn4; }
    QComboBox* iterationChoice() const { return ComboIterations; }
    // The fields in the order Tab and Enter visit them.
    const std::vector<QWidget*>& tabOrder() const { return tabOrder_; }

    // The exchange's web host for the three links.
    void setExchangeHost(const QString& host);
    // Where each run's seed comes from (the simulation options); a source that gives nothing,
    // or none at all, lets the clock seed the run.
    void setSeedSource(std::function<std::optional<std::uint32_t>()> source);

    // The close check: runs the simulation unless "&Close" was pressed; stays open when the run
    // is refused or a typed text does not convert.
    void done(int result) override;

signals:
    // A run of this scenario completed and stored its results: the analysis window redraws its
    // chart and shows.
    void simulationCompleted(int scenario);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void RadioGroupPriceChange(const QString& mode);
    void DeriveEnds();
    // Tells a screen reader which end dates and weights the last field left changed.
    void announceChangedEnds();
    void ComboBkgRatChange(const QString& text);
    void ComboFinishRatChange(const QString& text);
    void BitBtnRunClick();
    void BitBtnCloseClick();
    void BitBtn4Click();

    void buildLeftColumn();
    void buildMiddleColumn();
    void buildRightColumn();
    void buildRationPanel();
    void buildTabOrder();
    void colourRationStage(bool finishing, const QString& chosen);

    Workspace& workspace_;
    UserPrompts& prompts_;
    RecordBinding binding_;
    RecordBinding rationBinding_;
    bool skipRun_ = false;
    std::function<std::optional<std::uint32_t>()> seedSource_;

    std::vector<BoundLineEdit*> edits_;
    BoundComboBox* bkgRation_ = nullptr;
    BoundComboBox* finishRation_ = nullptr;
    BoundRadioGroup* priceMode_ = nullptr;
    std::array<std::array<BoundLabel*, 8>, 8> rationCells_{}; // [ration][ingredient - 1]
    std::array<ExchangeLink*, 3> links_{};
    std::vector<QWidget*> tabOrder_;
    std::map<QWidget*, QString> changedEnds_; // end field -> what to say of its new value
    SimulationStatusBar* StatusBar1 = nullptr;
    QPushButton* BitBtnRun = nullptr;
    QPushButton* BitBtnClose = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QComboBox* ComboIterations = nullptr;
};

} // namespace korva
