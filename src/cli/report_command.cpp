#include "cli/report_command.h"

#include "chart/sim_chart.h"
#include "cli/data_file_io.h"
#include "cli/pdf_report_output.h"
#include "evaluation/drivers_view.h"
#include "evaluation/marketing_plans.h"
#include "evaluation/run_side_by_side.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "korva_version.h"
#include "ports/clock.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"
#include "reports/analysis_report.h"
#include "reports/input_summary_report.h"
#include "reports/marketing_plans_report.h"
#include "reports/ration_summary_report.h"
#include "reports/risk_drivers_report.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korva::cli {

namespace {

enum class ReportKind { Input, Ration, Analysis, Drivers, Plans };

struct ReportRequest {
    ReportKind kind = ReportKind::Input;
    std::string file;
    std::string pdf;
    std::optional<std::uint32_t> seed;
    QuestionNumbers questions;
    bool questionsGiven = false;
    bool belowGiven = false;
};

// The print job's title, as the windows' captions name the program and the file.
constexpr const char* kProgramCaption = KORVA_VERSION_CAPTION;

std::optional<ReportKind> KindNamed(const std::string& word) {
    if (word == "input") {
        return ReportKind::Input;
    }
    if (word == "ration") {
        return ReportKind::Ration;
    }
    if (word == "analysis") {
        return ReportKind::Analysis;
    }
    if (word == "drivers") {
        return ReportKind::Drivers;
    }
    if (word == "plans") {
        return ReportKind::Plans;
    }
    return std::nullopt;
}

// The reports of runs: they simulate the scenarios first.
bool Simulates(ReportKind kind) {
    return kind == ReportKind::Analysis || kind == ReportKind::Drivers || kind == ReportKind::Plans;
}

// Reads the arguments; on a mistake says what was wrong on `err` and gives nothing.
std::optional<ReportRequest> ParseArguments(const std::vector<std::string>& args,
                                            std::ostream& err) {
    ReportRequest request;
    std::vector<std::string> plain;
    bool havePdf = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (word.empty() || word.front() != '-') {
            plain.push_back(word);
            continue;
        }
        const std::string name = OptionName(word);
        if (name != "--pdf" && name != "--seed" && !IsQuestionOption(name)) {
            err << "korva-cli report: unknown option \"" << name << "\"\n";
            return std::nullopt;
        }
        const auto given = TakeOptionValue(args, i, word, "report", err);
        if (!given) {
            return std::nullopt;
        }
        const std::string& value = *given;
        if (word == "--pdf") {
            if (value.empty()) {
                err << "korva-cli report: --pdf needs a file name\n";
                return std::nullopt;
            }
            request.pdf = value;
            havePdf = true;
        } else if (word == "--seed") {
            const auto seed = ParseWhole<std::uint32_t>(value);
            if (!seed) {
                err << "korva-cli report: --seed must be a whole number from 0 to 4294967295, "
                       "not \""
                    << value << "\"\n";
                return std::nullopt;
            }
            request.seed = *seed;
        } else {
            if (!TakeQuestionNumber(word, value, request.questions, "report", err)) {
                return std::nullopt;
            }
            request.questionsGiven = true;
            request.belowGiven = request.belowGiven || word == "--below";
        }
    }
    if (plain.size() != 2) {
        err << "korva-cli report: give the report (input, ration, analysis, drivers or plans) and "
               "one data file\n";
        return std::nullopt;
    }
    const auto kind = KindNamed(plain[0]);
    if (!kind) {
        err << "korva-cli report: no report called \"" << plain[0]
            << "\"; choose input, ration, analysis, drivers or plans\n";
        return std::nullopt;
    }
    request.kind = *kind;
    request.file = plain[1];
    if (request.questionsGiven && !Simulates(request.kind)) {
        err << "korva-cli report: --probability belongs to the analysis, the drivers and the plans "
               "report, --below to the analysis report and the plans report\n";
        return std::nullopt;
    }
    if (request.kind == ReportKind::Drivers && request.belowGiven) {
        err << "korva-cli report: --below belongs to the analysis report and the plans report; the "
               "drivers report takes --probability, the chance of a loss\n";
        return std::nullopt;
    }
    if (!havePdf) {
        err << "korva-cli report: where to? Give --pdf OUT.pdf\n";
        return std::nullopt;
    }
    return request;
}

// Simulates every scenario with a purchase date, as the user would with the input window before
// printing the analysis. A scenario the checks refuse is reported and left out.
void SimulateScenarios(Workspace& workspace, const std::optional<std::uint32_t>& seed,
                       const QuestionNumbers& questions, std::ostream& err) {
    RecordSet& scenarios = workspace.scenarios();
    AnalysisTable& table = workspace.analysis();
    AskQuestions(table, questions);
    RefreshDescriptions(workspace.analysis(), scenarios);
    SimulationOptions options;
    options.seed = seed; // the same seed for every scenario: common random numbers
    PlainProgressDisplay statusBar;
    for (const int n : ScenariosWithPurchaseDate(scenarios)) {
        scenarios.setRecNo(n);
        CollectingPrompts prompts;
        if (!RunSimulation(workspace, prompts, statusBar, options)) {
            for (const CollectingPrompts::Message& m : prompts.messages) {
                err << "korva-cli report: scenario " << n << " not simulated: " << m.text << '\n';
            }
        }
    }
}

// The drivers of every simulated scenario with its affordable purchase price at `chance` percent,
// as the Risk Drivers window shows them.
std::vector<ScenarioDriversView> DriversWithPrices(Workspace& workspace, double chance) {
    std::vector<ScenarioDriversView> views = CollectDrivers(workspace);
    for (ScenarioDriversView& view : views) {
        AffordableAnswer answer =
            AffordablePriceOfScenario(workspace, view.drivers.scenario, chance);
        view.affordable = answer.price;
        view.affordableProblem = std::move(answer.problem);
    }
    return views;
}

} // namespace

int RunReportCommand(const std::vector<std::string>& args, CommandIo io) {
    const std::optional<ReportRequest> request = ParseArguments(args, io.err);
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
        SimulateScenarios(workspace, request->seed, request->questions, io.err);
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
        case ReportKind::Drivers:
            started = PrintRiskDrivers(printObject,
                                       DriversWithPrices(workspace, request->questions.probability),
                                       decor, workspace.formatSettings());
            break;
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
