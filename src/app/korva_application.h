#pragma once
// The program as one object: it owns the workspace, the user prompts, the settings and the
// windows, connects them, and runs the event loop until the main window is closed. The main
// window is built at once; the input, ration table, analysis and welcome windows and the later
// ones are each built once, the first time they are wanted, and each shows what the workspace
// holds at that moment, so what the user sees is what building them all at the start gave.
// Windows are hidden between uses, never destroyed before the end.

#include "evaluation/workspace.h"
#include "ports/clock.h"

#include <QString>
#include <memory>

namespace korva {

class DataFileDialogs;
class EnterPressesFocusedButton;
class ExportFiles;
class KorvaSettings;
class QtDataFileDialogs;
class QtUserPrompts;
class ReportLauncher;
class MarketingPlansWindow;
class RiskDriversWindow;
class TChartForm;
class TForm1;
class TInputForm;
class TRationForm;
class TWelcomeForm;
class UserPrompts;

struct StartOptions {
    QString settingsFile;               // empty: see DefaultSettingsFilePath
    QString dataFile;                   // empty: see DefaultDataFilePath
    UserPrompts* prompts = nullptr;     // null: message boxes
    DataFileDialogs* dialogs = nullptr; // null: the desktop's file dialogs (also Save PDF, CSV)
    // A data file named on the command line: opened as Open does once the first showing is over
    // (after the welcome window and the clearing of the scenarios, which would otherwise undo it).
    QString openFile;
};

class KorvaApplication {
public:
    // Needs a running QApplication. Takes the locale's number and date conventions.
    explicit KorvaApplication(const StartOptions& options = {});
    ~KorvaApplication();
    KorvaApplication(const KorvaApplication&) = delete;
    KorvaApplication& operator=(const KorvaApplication&) = delete;

    // Shows the main window; its first showing brings up the welcome window unless the settings
    // file says not to, and then clears all scenarios.
    void start();
    // start(), then the event loop until the main window closes. Returns the exit code.
    int run();

    Workspace& workspace() { return workspace_; }
    UserPrompts& prompts() { return prompts_; }
    KorvaSettings& settings() { return *settings_; }
    TForm1& mainWindow() { return *mainWindow_; }
    // The other windows are built the first time they are wanted, here or by the program.
    TInputForm& inputWindow();
    TRationForm& rationWindow();
    TChartForm& analysisWindow();
    TWelcomeForm& welcomeWindow();
    // Whether a window has been built yet (the main window always is).
    bool inputWindowBuilt() const { return inputWindow_ != nullptr; }
    bool rationWindowBuilt() const { return rationWindow_ != nullptr; }
    bool analysisWindowBuilt() const { return analysisWindow_ != nullptr; }
    bool welcomeWindowBuilt() const { return welcomeWindow_ != nullptr; }
    // Made the first time the analysis window asks for it; null before.
    RiskDriversWindow* riskDriversWindow() { return riskDriversWindow_.get(); }
    MarketingPlansWindow* marketingPlansWindow() { return marketingPlansWindow_.get(); }

private:
    void connectWindows();
    void openAfterStart(const QString& fileName);
    ReportLauncher& reports();
    void showRiskDrivers();
    void showMarketingPlans();
    // A report window over the analysis window (risk drivers, marketing plans), built at its first
    // showing: its print button prints through `print(reports, window)`, its export asks for a
    // file named after `exportName`. Shown modally once it has something to show.
    template <class Window, class Print>
    void showReportWindow(std::unique_ptr<Window>& window, const char* exportName, Print print);

    SteadyClock clock_;
    Workspace workspace_;
    std::unique_ptr<QtUserPrompts> qtPrompts_;
    UserPrompts& prompts_;
    std::unique_ptr<QtDataFileDialogs> qtDialogs_;
    DataFileDialogs& dialogs_;
    std::unique_ptr<KorvaSettings> settings_;
    // Where "Save PDF" and "Export CSV" start, for every window and report.
    std::unique_ptr<ExportFiles> exportFiles_;

    // The windows; all but the main window are made when first wanted.
    std::unique_ptr<TForm1> mainWindow_;
    std::unique_ptr<TInputForm> inputWindow_;
    std::unique_ptr<TRationForm> rationWindow_;
    std::unique_ptr<TChartForm> analysisWindow_;
    std::unique_ptr<TWelcomeForm> welcomeWindow_;
    // The reports, started from the windows' print buttons; made for the first of them.
    std::unique_ptr<ReportLauncher> reports_;
    UserPrompts* reportPrompts_ = nullptr; // the prompts given to the program, if any
    // Additions beside the five windows, made when first wanted.
    std::unique_ptr<RiskDriversWindow> riskDriversWindow_;
    std::unique_ptr<MarketingPlansWindow> marketingPlansWindow_;
    // Enter presses the focused push button in every window.
    std::unique_ptr<EnterPressesFocusedButton> enterKeys_;
};

} // namespace korva
