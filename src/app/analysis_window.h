#pragma once
// TChartForm, the scenario analysis window: the six simulated scenarios side by side in a table
// (purchase data, expected results and three statements about the return on equity that the user
// can re-ask with other numbers) above the chart of the ROE distributions of all scenarios.
//
// The table is the workspace's AnalysisTable; the window only shows it. A simulation run fills a
// column, then the window is refreshed and shown without waiting; the main window shows it
// modally. It lives as long as the program and is hidden between uses.

#include "chart/sim_chart.h"
#include "data/record_set.h"
#include "korva_version.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

class QHelpEvent;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace korva {

class AnalysisCellDelegate;
class AnalysisTableModel;
class ChartPicture;
class UserPrompts;
class Workspace;

inline constexpr const char* kAnalysisCaption =
    "    " KORVA_VERSION_CAPTION "          - Scenario Analysis";

class TChartForm : public QDialog {
    Q_OBJECT
public:
    // The size the window is designed for; where the screen's free area is smaller, the window
    // opens smaller and its content scrolls.
    static constexpr QSize kDesignSize{1040, 760};

    TChartForm(Workspace& workspace, UserPrompts& prompts, QWidget* parent = nullptr);
    ~TChartForm() override;

    // Handlers.
    void ClearClick();     // "Clear": empties the scenario columns and slots, redraws
    void ExportCsvClick(); // "Export CSV": asks for a file name and writes the analysis
    void UserGuideClick(); // "User Guide"
    void RedrawChart();    // the chart anew on the picture
    // The description boxes get the Description of scenarios 1 .. 6 of the Scenario table.
    void CopyDescriptions();
    // The table, the description boxes or the results changed elsewhere (a run, Clear from the
    // main window): show them anew and redraw the chart.
    void Refresh();
    // After a completed run: refresh and show the window without waiting.
    void ShowAfterRun();

    TSimChart& chart() { return chart_; }
    QTableView* grid() const { return StringGrid1_; }
    AnalysisTableModel* model() const { return model_; }
    ChartPicture* picture() const { return Image1_; }
    // Description box 1 .. 6.
    QPlainTextEdit* descriptionBox(int scenario) const;
    // A button by object name: "BitBtnClose", "BitBtnClear", "BitBtnPrint", "BitBtnBack",
    // "BitBtnUserGuide", "BitBtnExport", "BitBtnDrivers", "BitBtnPlans".
    QPushButton* button(const QString& objectName) const;
    // The hint over scenario column 1 .. 6: the seed its last run started from (running it
    // again from that seed repeats it); empty while the column holds no run.
    QString seedHint(int scenario) const;

    // Asks where to export; an empty name cancels. The program sets it to its save dialog (see
    // ExportFiles); unset, nothing is exported.
    std::function<QString()> chooseExportFile;

signals:
    // The print button: the scenario analysis report is wanted.
    void printRequested();
    // "Risk Drivers": the window of what drives each scenario's risk is wanted.
    void riskDriversRequested();
    // "Marketing Plans": the window of what pricing ahead does to each scenario is wanted.
    void marketingPlansRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftPanel();
    QWidget* buildRightPanel();
    void sizeGrid();
    // Columns 1 .. 6 share the grid's width; the description boxes lie over row 2.
    void applyResizeRule();
    void showDescriptionBoxes();
    // The seed hint of the scenario column under the pointer, as a tooltip.
    void showSeedHint(const QHelpEvent& event);
    void questionTyped(int row, const QString& text);
    void questionCommitted(int row, const QString& text);
    // Makes the answer to the question of `row` the current cell, so it is read.
    void showAnswer(int row);

    Workspace& workspace_;
    UserPrompts& prompts_;
    TSimChart chart_;

    AnalysisTableModel* model_ = nullptr;
    AnalysisCellDelegate* delegate_ = nullptr;
    QTableView* StringGrid1_ = nullptr;
    ChartPicture* Image1_ = nullptr;
    std::array<QPlainTextEdit*, 7> memos_{}; // 1 .. 6 used
    // Any change of the scenarios or rations may make a shown run's inputs out of date.
    RecordSet::ObserverId scenariosObserver_ = 0;
    RecordSet::ObserverId rationsObserver_ = 0;
};

} // namespace korva
