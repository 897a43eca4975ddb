#include "cli/report_command.h"

#include "chart/sim_chart.h"
#include "cli/data_file_io.h"
#include "cli/pdf_report_output.h"
#include "cli/report_arguments.h"
#include "cli/run_arguments.h"
#include "evaluation/drivers_view.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/workspace.h"
#include "korva_version.h"
#include "ports/clock.h"
#include "reports/analysis_report.h"
#include "reports/input_summary_report.h"
#include "reports/marketing_plans_report.h"
#include "reports/ration_summary_report.h"
#include "reports/risk_drivers_report.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korva::cli {

namespace {

// The print job's title, as the windows' captions name the program and the file.
constexpr const char* kProgramCaption = KORVA_VERSION_CAPTION;

// Simulates every scenario with a purchase date side by side, as the other run commands do, and
// as the user would with the input window before printing the analysis. A scenario the checks
// refuse is reported and left out.
void SimulateScenarios(Workspace& workspace, const ReportRequest& request, CommandIo io) {
    AskQuestions(workspace.analysis(), request.questions);
    RefreshDescriptions(workspace.analysis(), workspace.scenarios());
    RunArguments run;
    run.seed = request.seed; // the same seed for every scenario: common random numbers
    RunScenarios(workspace, run, io);
}

} // namespace

int RunReportCommand(const std::vector<std::string>& args, CommandIo io) {
    const std::optional<ReportRequest> request = ParseReportArguments(args, io.err);
    if (!request) {
        return kExitUsage;
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(request->pdf, ignored)) {
        io.err << "korva-cli report: \"" << request->pdf
               << "\" is a folder; give a PDF file name\n";
        return kExitFailure;
    }
    SteadyClock clock;
    Workspace workspace(clock);
    if (!OpenDataFile(request->file, workspace.rations(), workspace.scenarios(), workspace.plans(),
                      io.err)) {
        return kExitFailure;
    }
    if (Simulates(request->kind)) {
        SimulateScenarios(workspace, *request, io);
    }

    PdfReportOutput output(request->pdf);
    ReportDecor decor;
    decor.makerLogo = output.makerLogo();
    decor.feedLogo = output.programLogo();
    decor.today = clock.today();
    decor.title = std::string(kProgramCaption) + " - " +
                  std::filesystem::path(request->file).filename().string();
    const char* reportName = request->kind == ReportKind::Input     ? kInputSummaryName
                             : request->kind == ReportKind::Ration  ? kRationSummaryName
                             : request->kind == ReportKind::Drivers ? kRiskDriversName
                             : request->kind == ReportKind::Plans   ? kMarketingPlansName
                                                                    : kScenarioAnalysisName;
    decor.documentName = ReportDocumentName(reportName, request->file);
    bool started = false;
    {
        TKpPrintObject printObject(&output.platform());
        switch (request->kind) {
        case ReportKind::Input:
            started = PrintInputSummary(printObject, workspace.scenarios(), decor);
            break;
        case ReportKind::Ration:
            started = PrintRationSummary(printObject, workspace.rations(), decor);
            break;
        case ReportKind::Analysis: {
            TSimChart chart(workspace.results());
            chart.Format = workspace.formatSettings();
            started = PrintScenarioAnalysis(printObject, workspace.analysis(), chart, decor,
                                            workspace.formatSettings());
            break;
        }
        case ReportKind::Drivers: {
            // As the Risk Drivers window shows them: with the affordable purchase prices.
            std::vector<ScenarioDriversView> views = CollectDrivers(workspace);
            FindAffordablePrices(workspace, views, request->questions.probability);
            started = PrintRiskDrivers(printObject, views, decor, workspace.formatSettings());
            break;
        }
        case ReportKind::Plans: {
            // The plans the file keeps for each scenario, or their defaults.
            const PlanQuestions questions{request->questions.probability, request->questions.below};
            started = PrintMarketingPlans(printObject, CollectPlans(workspace, questions), decor,
                                          workspace.formatSettings());
            break;
        }
        }
    }
    if (!output.finish(started, io.err)) {
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace korva::cli
