#include "app/korva_application.h"

#include "app/analysis_window.h"
#include "app/controls/enter_key_filter.h"
#include "app/desktop/data_file_dialogs.h"
#include "app/desktop/export_files.h"
#include "app/desktop/locale_format.h"
#include "app/desktop/program_icon.h"
#include "app/desktop/program_paths.h"
#include "app/desktop/qt_user_prompts.h"
#include "app/desktop/settings.h"
#include "app/input_window.h"
#include "app/main_window.h"
#include "app/marketing_plans_window.h"
#include "app/parts/accessible_names.h"
#include "app/parts/exchange_links.h"
#include "app/parts/keyboard_return.h"
#include "app/ration_window.h"
#include "app/report_launcher.h"
#include "app/risk_drivers_window.h"
#include "app/welcome_window.h"
#include "print/qt/qt_print_platform.h"
#include "reports/report_decor.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>

namespace korva {

namespace {

template <typename Interface, typename Default>
Interface& ChosenOr(Interface* chosen, std::unique_ptr<Default>& fallback) {
    if (chosen != nullptr)
        return *chosen;
    fallback = std::make_unique<Default>();
    return *fallback;
}

} // namespace

KorvaApplication::KorvaApplication(const StartOptions& options)
    : workspace_(clock_, FormatSettingsFromLocale(QLocale())),
      prompts_(ChosenOr<UserPrompts>(options.prompts, qtPrompts_)),
      dialogs_(ChosenOr<DataFileDialogs>(options.dialogs, qtDialogs_)),
      settings_(std::make_unique<KorvaSettings>(
          options.settingsFile.isEmpty() ? DefaultSettingsFilePath() : options.settingsFile)) {
    const QString dataFile = options.dataFile.isEmpty()
                                 ? DefaultDataFilePath(settings_->lastDataFolder())
                                 : options.dataFile;

    // Before any window: every control, the toolkit's file dialogs' too, reads as ours do.
    InstallAccessibleRoles();
    // Only the main window is built now; every other window is built the first time it is
    // wanted, so the first window shows without waiting for the others and their pictures.
    mainWindow_ = std::make_unique<TForm1>(workspace_, prompts_, *settings_, dialogs_, dataFile);
    reportPrompts_ = options.prompts;
    exportFiles_ =
        std::make_unique<ExportFiles>(dialogs_, [this] { return mainWindow_->currentDataFile(); });
    connectWindows();
    enterKeys_ = std::make_unique<EnterPressesFocusedButton>();
    qApp->installEventFilter(enterKeys_.get());
    if (!options.openFile.isEmpty())
        openAfterStart(options.openFile);
}

KorvaApplication::~KorvaApplication() = default;

void KorvaApplication::connectWindows() {
    mainWindow_->setWelcomeWindow([this] { return &welcomeWindow(); });

    MainWindowActions actions;
    actions.showRationWindow = [this] { ExecGivingKeyboardBack(rationWindow()); };
    actions.showInputWindow = [this] { ExecGivingKeyboardBack(inputWindow()); };
    actions.showAnalysisWindow = [this] {
        TChartForm& analysis = analysisWindow();
        // After a run the window may still be up on its own; shown again it must be modal and
        // in front, which a visible dialog only becomes when it is shown anew.
        if (analysis.isVisible()) {
            analysis.hide();
        }
        ExecGivingKeyboardBack(analysis);
    };
    actions.printInputSummary = [this] { reports().printInputSummary(mainWindow_->windowTitle()); };
    // A window not built yet shows the analysis table as it is when it is built.
    actions.analysisChanged = [this] {
        if (analysisWindow_) {
            analysisWindow_->Refresh();
        }
    };
    actions.showAnalysisAfterRun = [this] { analysisWindow().ShowAfterRun(); };
    mainWindow_->setActions(std::move(actions));

    // Closing the main window ends the program, whatever other window is still showing.
    QObject::connect(mainWindow_.get(), &TForm1::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
}

ReportLauncher& KorvaApplication::reports() {
    // Made for the first report: its print platform loads the system's printer support, which
    // the first window need not wait for.
    if (!reports_) {
        reports_ = std::make_unique<ReportLauncher>(workspace_, mainWindow_.get(), reportPrompts_);
        QtPrintPlatform& printing = reports_->platform();
        printing.qtPrinter().pdfFolder = [this] { return exportFiles_->folder(); };
        printing.askPdfFileName = [this](const QString& suggestion) {
            return exportFiles_->choose(QApplication::activeWindow(), QStringLiteral("Save PDF"),
                                        suggestion, QStringLiteral("PDF files (*.pdf)"));
        };
    }
    return *reports_;
}

TInputForm& KorvaApplication::inputWindow() {
    if (!inputWindow_) {
        inputWindow_ = std::make_unique<TInputForm>(workspace_, prompts_);
        inputWindow_->setExchangeHost(ExchangeHostFromSettings(*settings_));
        // Read at every run, so a changed choice holds from the next run on.
        inputWindow_->setSeedSource([this] { return settings_->runSeed(); });
        // A completed run shows its column and the chart without waiting.
        QObject::connect(inputWindow_.get(), &TInputForm::simulationCompleted, inputWindow_.get(),
                         [this](int) { analysisWindow().ShowAfterRun(); });
    }
    return *inputWindow_;
}

TRationForm& KorvaApplication::rationWindow() {
    if (!rationWindow_) {
        rationWindow_ = std::make_unique<TRationForm>(workspace_, prompts_);
        QObject::connect(rationWindow_.get(), &TRationForm::rationSummaryRequested,
                         rationWindow_.get(),
                         [this] { reports().printRationSummary(rationWindow_->windowTitle()); });
    }
    return *rationWindow_;
}

TChartForm& KorvaApplication::analysisWindow() {
    if (!analysisWindow_) {
        analysisWindow_ = std::make_unique<TChartForm>(workspace_, prompts_);
        TChartForm* analysis = analysisWindow_.get();
        QObject::connect(analysis, &TChartForm::printRequested, analysis, [this, analysis] {
            reports().printScenarioAnalysis(analysis->chart(), analysis->windowTitle());
        });
        analysis->chooseExportFile = [this, analysis] {
            return exportFiles_->chooseCsv(analysis, QString::fromLatin1(kScenarioAnalysisName));
        };
        QObject::connect(analysis, &TChartForm::riskDriversRequested, analysis,
                         [this] { showRiskDrivers(); });
        QObject::connect(analysis, &TChartForm::marketingPlansRequested, analysis,
                         [this] { showMarketingPlans(); });
        // The description boxes and results as the workspace holds them now.
        analysis->Refresh();
    }
    return *analysisWindow_;
}

TWelcomeForm& KorvaApplication::welcomeWindow() {
    if (!welcomeWindow_) {
        welcomeWindow_ = std::make_unique<TWelcomeForm>(prompts_);
    }
    return *welcomeWindow_;
}

template <class Window, class Print>
void KorvaApplication::showReportWindow(std::unique_ptr<Window>& window, const char* exportName,
                                        Print print) {
    if (!window) {
        window = std::make_unique<Window>(workspace_, prompts_, &analysisWindow());
        Window* built = window.get();
        QObject::connect(built, &Window::printRequested, built,
                         [this, built, print] { print(reports(), *built); });
        built->chooseExportFile = [this, built, exportName] {
            return exportFiles_->chooseCsv(built, QString::fromLatin1(exportName));
        };
    }
    if (window->Reload()) {
        ExecGivingKeyboardBack(*window);
    }
}

void KorvaApplication::showRiskDrivers() {
    showReportWindow(riskDriversWindow_, kRiskDriversName,
                     [](ReportLauncher& reports, const RiskDriversWindow& window) {
                         reports.printRiskDrivers(window.views(), window.windowTitle());
                     });
}

void KorvaApplication::showMarketingPlans() {
    showReportWindow(marketingPlansWindow_, kMarketingPlansName,
                     [](ReportLauncher& reports, const MarketingPlansWindow& window) {
                         reports.printMarketingPlans(window.plans(), window.windowTitle());
                     });
}

void KorvaApplication::openAfterStart(const QString& fileName) {
    QObject::connect(
        mainWindow_.get(), &TForm1::firstShown, mainWindow_.get(),
        [this, fileName] {
            // Open says nothing about a missing file, since its dialog offers existing ones; a
            // name typed on the command line may be mistyped, so it is said here.
            if (mainWindow_->openDataFile(fileName).kind == FileOutcome::Kind::NoFile) {
                const QString opened = QString::fromStdString(mainWindow_->riskData().FileName);
                prompts_.showMessage("Warning", "The file " +
                                                    QDir::toNativeSeparators(opened).toStdString() +
                                                    " does not exist.");
            }
        },
        Qt::SingleShotConnection);
}

void KorvaApplication::start() {
    mainWindow_->show();
    // Drawn once the main window is on its way to the screen, which need not wait for it.
    QTimer::singleShot(0, mainWindow_.get(), [] { QApplication::setWindowIcon(ProgramIcon()); });
}

int KorvaApplication::run() {
    start();
    return QApplication::exec();
}

} // namespace korva
