/*
 * Turns a print request into a finished print job. Each print method makes a fresh print object on
 * the one platform, collects title, document name, logos and date through Decor, and hands these
 * with the workspace's or the caller's data to the report's own print function. The logos are held
 * by the launcher, because the decoration merely points at them.
 */
#include "app/report_launcher.h"

#include "app/desktop/report_logos.h"
#include "evaluation/workspace.h"
#include "print/print_object.h"
#include "print/qt/qt_picture.h"
#include "print/qt/qt_print_platform.h"
#include "reports/analysis_report.h"
#include "reports/input_summary_report.h"
#include "reports/marketing_plans_report.h"
#include "reports/ration_summary_report.h"
#include "reports/risk_drivers_report.h"

namespace korva {

// Both images are converted once, when the launcher is built, and reused by the print methods.
struct ReportLauncher::Logos {
    QtPicture maker{MakerLogoImage()};
    QtPicture program{ProgramLogoImage()};
};

ReportLauncher::ReportLauncher(Workspace& workspace, QWidget* mainWindow, UserPrompts* prompts)
    : workspace_(workspace), platform_(std::make_unique<QtPrintPlatform>(mainWindow, prompts)),
      logos_(std::make_unique<Logos>()) {}

// Defined here, where Logos and QtPrintPlatform are complete types; the header only declares them,
// and a unique_ptr cannot delete an incomplete type.
ReportLauncher::~ReportLauncher() = default;

namespace {

ReportDecor Decor(const QString& title, const char* report, const QtPicture& maker,
                  const QtPicture& program, Workspace& workspace) {
    ReportDecor decor;
    decor.title = title.toStdString();
    // Named after the data file only once one was opened or saved, not after the default name.
    const TRiskData* dataFile = workspace.dataFile();
    // The null check must come before HasFile. With no data file, or one that has no file yet, the
    // report gets an empty file name.
    decor.documentName = ReportDocumentName(
        report, dataFile != nullptr && dataFile->HasFile() ? dataFile->FileName : "");
    // A picture of zero width is passed as nullptr. The pointers refer to the caller's pictures,
    // so the decoration must not outlive them.
    decor.makerLogo = maker.width() > 0 ? &maker : nullptr;
    decor.feedLogo = program.width() > 0 ? &program : nullptr;
    decor.today = workspace.clock().today();
    return decor;
}

} // namespace

void ReportLauncher::printInputSummary(const QString& title) {
    TKpPrintObject printObject(platform_.get());
    PrintInputSummary(printObject, workspace_.scenarios(),
                      Decor(title, kInputSummaryName, logos_->maker, logos_->program, workspace_));
}

void ReportLauncher::printRationSummary(const QString& title) {
    TKpPrintObject printObject(platform_.get());
    PrintRationSummary(
        printObject, workspace_.rations(),
        Decor(title, kRationSummaryName, logos_->maker, logos_->program, workspace_));
}

void ReportLauncher::printScenarioAnalysis(TSimChart& chart, const QString& title) {
    TKpPrintObject printObject(platform_.get());
    PrintScenarioAnalysis(
        printObject, workspace_.analysis(), chart,
        Decor(title, kScenarioAnalysisName, logos_->maker, logos_->program, workspace_),
        workspace_.formatSettings());
}

void ReportLauncher::printRiskDrivers(const std::vector<ScenarioDriversView>& views,
                                      const QString& title) {
    TKpPrintObject printObject(platform_.get());
    PrintRiskDrivers(printObject, views,
                     Decor(title, kRiskDriversName, logos_->maker, logos_->program, workspace_),
                     workspace_.formatSettings());
}

void ReportLauncher::printMarketingPlans(const std::vector<ScenarioPlans>& plans,
                                         const QString& title) {
    TKpPrintObject printObject(platform_.get());
    PrintMarketingPlans(
        printObject, plans,
        Decor(title, kMarketingPlansName, logos_->maker, logos_->program, workspace_),
        workspace_.formatSettings());
}

} // namespace korva
