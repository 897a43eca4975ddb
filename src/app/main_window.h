#pragma once
// TForm1, the main window: the six scenarios side by side in the grid, the buttons that open the
// other windows and the data file, and the save question when the program ends. The data file
// object (TRiskData) is the workspace's, which gives it the tables and the plans together; the
// main window is its user. Closing it ends the program.

#include "data/scenario_file.h"
#include "korva_version.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace korva {

class DataFileDialogs;
class KorvaSettings;
class ScenarioGridView;
class TWelcomeForm;
class UserPrompts;
class Workspace;

// What the main window asks of the other windows and reports. The program start fills these in;
// an entry left empty does nothing.
struct MainWindowActions {
    std::function<void()> showRationWindow;   // the ration table window, modally
    std::function<void()> showInputWindow;    // the input window for the current scenario, modally
    std::function<void()> showAnalysisWindow; // the scenario analysis window, modally
    std::function<void()> printInputSummary;  // the input summary report
    // The analysis table's description boxes or results were changed here (filled at the first
    // showing, emptied before a file is opened): the analysis window shows them anew.
    std::function<void()> analysisChanged;
    // After "Run All": the analysis window refreshed and shown without waiting, as after a run.
    std::function<void()> showAnalysisAfterRun;
};

// The captions.
inline constexpr const char* kMainCaption = "Main      " KORVA_VERSION_CAPTION "     ";
inline constexpr const char* kSaveQuestion = "Do you want to save the input data?";

class TForm1 : public QWidget, public FileNameDisplay {
    Q_OBJECT
public:
    // `dataFileName` is the data file preset in the Open and Save dialogs until one is chosen.
    TForm1(Workspace& workspace, UserPrompts& prompts, KorvaSettings& settings,
           DataFileDialogs& dialogs, const QString& dataFileName, QWidget* parent = nullptr);
    ~TForm1() override;

    void setActions(MainWindowActions actions);
    // Where the welcome window comes from: it is built when first shown, after the main window.
    void setWelcomeWindow(std::function<TWelcomeForm*()> welcome);

    TRiskData& riskData() { return riskData_; }
    // The scenario data file that is open: the one last opened or saved; empty before the first.
    const QString& currentDataFile() const { return currentFile_; }
    ScenarioGridView* grid() const { return StringGrid1_; }
    QString cellText(int row, int column) const;
    // The grid's context menu with its submenus "Copy from Scenario #" and "Clear Scenario #".
    QMenu* gridMenu() const { return PopupMenu1_; }
    QPushButton* button(const QString& objectName) const;

    // Handlers.
    void FormShow();     // the first showing: description boxes, then the welcome logic
    void FormActivate(); // the first activation clears all scenarios
    void WelcomeLogic(bool fromButton);
    void StringGrid1Click(int row, int column);
    void CopyFromScenario(int source); // onto the scenario of the column last pressed
    void ClearScenarioItem(int scenario);
    void ClearAllItem();
    // Open asks first whether to save unsaved changes; Cancel there keeps everything.
    void BitBtnOpenClick();
    // Open once the file is chosen: the analysis window emptied, then the file read, with the
    // same messages (also the file named on the command line).
    FileOutcome openDataFile(const QString& fileName);
    enum class SaveResult { Saved, Cancelled, Failed };
    // Confirms before replacing an existing file other than the one last opened or saved.
    SaveResult BitBtnSaveClick();
    // Whether anything changed since the last open or save (or since the start).
    bool hasUnsavedChanges();
    void BitBtnUserGuideClick();
    // "Run All": every scenario with a purchase date simulated side by side, on the seed of the
    // simulation options when they ask for one; then the analysis window.
    void BitBtnRunAllClick();
    // "Simulation Options": the seed choice, modally.
    void BitBtnOptionsClick();

    // FileNameDisplay: the data file in the caption, and the grid repainted.
    void showFileName(const std::string& caption) override;

signals:
    // The main window was closed: the program ends.
    void closed();
    // The first showing is over: the welcome window has gone and the scenarios were cleared.
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftPanel();
    QWidget* buildGridPanel();
    void buildGridMenu();
    void applyGridResizeRule();
    void repaintGrid();
    // Runs what another window does; when that was a window of its own that has closed and left
    // no window active, the main window takes the keyboard back, so the keyboard and a screen
    // reader go on where the user came from.
    void run(const std::function<void()>& action);
    void takeKeyboardBack();
    // Asks whether to save unsaved changes and saves when told to. True when the caller may go
    // on: nothing to save, saved, or the user chose not to save.
    bool saveChangesFirst();
    bool isCurrentFile(const QString& path) const;
    // The data file preset in the Open and Save dialogs (see DataFileProposal).
    QString dialogPreset() const;
    void rememberFolderOf(const QString& file);
    void tellSettingsProblem();

    Workspace& workspace_;
    UserPrompts& prompts_;
    KorvaSettings& settings_;
    DataFileDialogs& dialogs_;
    MainWindowActions actions_;
    std::function<TWelcomeForm*()> welcome_;
    TRiskData& riskData_;
    QString currentFile_; // the file last opened or saved; empty before the first

    bool showStarted_ = false;      // the first showing has begun
    bool showHandled_ = false;      // the first showing has run (activations count from then on)
    bool firstActivate_ = true;     // cleared at the first activation
    bool runningAll_ = false;       // "Run All" holds the scenarios: the window must not close
    bool closeAfterRunAll_ = false; // a close asked for while the runs held the scenarios

    QWidget* PanelGrid_ = nullptr;
    QLabel* LabelTitle_ = nullptr;
    ScenarioGridView* StringGrid1_ = nullptr;
    QMenu* PopupMenu1_ = nullptr;
    QMenu* CopyMenu_ = nullptr;
};

} // namespace korva
