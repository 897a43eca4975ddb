#pragma once
// Starts the reports from the windows' buttons: each report gets a print object on the
// desktop's print platform (preview window, progress window, the printers and the PDF file
// printer) and the program's logos, lays itself out from the workspace and opens the preview.
// One platform serves every report, so a printer chosen once stays chosen.

#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace korva {

class QtPicture;
struct ScenarioDriversView;
struct ScenarioPlans;
class QtPrintPlatform;
class TSimChart;
class UserPrompts;
class Workspace;

class ReportLauncher {
public:
    // `mainWindow` places the print engine's windows; `prompts` replaces its message boxes when
    // given (tests). Both must outlive the launcher.
    ReportLauncher(Workspace& workspace, QWidget* mainWindow, UserPrompts* prompts = nullptr);
    ~ReportLauncher();
    ReportLauncher(const ReportLauncher&) = delete;
    ReportLauncher& operator=(const ReportLauncher&) = delete;

    // The main window's "Input Summary"; the job is named after the main window's caption.
    void printInputSummary(const QString& title);
    // The ration table window's "Ration Summary "; named after that window's caption.
    void printRationSummary(const QString& title);
    // The analysis window's print button, with that window's chart.
    void printScenarioAnalysis(TSimChart& chart, const QString& title);
    // The Risk Drivers window's print button, with what that window shows.
    void printRiskDrivers(const std::vector<ScenarioDriversView>& views, const QString& title);
    // The Marketing Plans window's print button, with what that window shows.
    void printMarketingPlans(const std::vector<ScenarioPlans>& plans, const QString& title);

    QtPrintPlatform& platform() { return *platform_; }

private:
    struct Logos;

    Workspace& workspace_;
    std::unique_ptr<QtPrintPlatform> platform_;
    std::unique_ptr<Logos> logos_;
};

} // namespace korva
