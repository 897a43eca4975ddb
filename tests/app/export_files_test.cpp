// Where the save dialogs of "Export CSV" (analysis and Risk Drivers windows) and "Save PDF" (the
// report preview) start and what they propose, through the whole program: its buttons, its file
// dialogs (scripted here) and its report preview.

#include "app/analysis_window.h"
#include "app/korva_application.h"
#include "app/risk_drivers_window.h"
#include "evaluation/run_simulation.h"
#include "main_window_fixture.h"
#include "ports/progress_display.h"

#include <QDir>
#include <QPushButton>
#include <string>
#include <vector>

namespace korva::testing {
namespace {

// Runs `action` on the report preview once it is up (printing shows its progress window first);
// gives up after a few seconds so a missing preview fails instead of hanging.
void OnPreview(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        QWidget* preview = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("PreviewForm") && window->isVisible())
                preview = window;
        }
        if (preview != nullptr || clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (preview != nullptr)
                action(preview);
        }
    });
    timer->start(10);
}

class ExportFilesTest : public ProgramFixture {
protected:
    // Presses the three buttons that save a file for the user and gives what each dialog
    // proposed: the analysis window's Export CSV, the Risk Drivers window's Export CSV, and Save
    // PDF in the preview of the analysis report.
    std::vector<std::string> proposals(KorvaApplication& program) {
        dialogs.exports.clear();
        TChartForm& analysis = program.analysisWindow();
        analysis.button("BitBtnExport")->click();
        OnNextModal([](QWidget* drivers) {
            drivers->findChild<QPushButton*>("BitBtnExport")->click();
            drivers->close();
        });
        analysis.button("BitBtnDrivers")->click();
        OnPreview([](QWidget* preview) {
            preview->findChild<QPushButton*>("SaveBtn")->click();
            preview->close();
        });
        analysis.button("BitBtnPrint")->click();
        std::vector<std::string> shown;
        for (const QString& exported : dialogs.exports)
            shown.push_back(exported.toStdString());
        return shown;
    }

    // `dataFile`: the name of the data file that is open, which the report's name carries.
    static std::vector<std::string> expected(const QString& folder,
                                             const std::string& dataFile = {}) {
        const std::string dir = QDir(folder).absolutePath().toStdString();
        return {"Export CSV: " + dir + "/Scenario Analysis.csv",
                "Export CSV: " + dir + "/Risk Drivers.csv",
                "Save PDF: " + dir + "/Scenario Analysis" +
                    (dataFile.empty() ? "" : " - " + dataFile) + ".pdf"};
    }
};

// The folder of the data file that is open, else the one last chosen in this session, else the
// home folder; the name is the report's title (with the data file's name once one is open) and
// its extension.
TEST_F(ExportFilesTest, DialogsStartBesideTheDataFileElseInTheLastFolderElseAtHome) {
    KorvaApplication program(options()); // not shown: the example scenarios stay
    PlainProgressDisplay bar;
    SimulationOptions run;
    run.seed = 2008u;
    run.iterations = 1000;
    program.workspace().scenarios().setRecNo(1);
    ASSERT_TRUE(RunSimulation(program.workspace(), prompts, bar, run));
    program.analysisWindow().Refresh();

    EXPECT_EQ(proposals(program), expected(QDir::homePath()));

    QTemporaryDir reports;
    dialogs.exportAnswer = QDir(reports.path()).filePath("mine.csv");
    program.analysisWindow().button("BitBtnExport")->click();
    ASSERT_TRUE(QFile::exists(dialogs.exportAnswer));
    dialogs.exportAnswer.clear();
    EXPECT_EQ(proposals(program), expected(reports.path()));

    QTemporaryDir herd;
    dialogs.saveAnswer = QDir(herd.path()).filePath("herd.krv");
    ASSERT_EQ(program.mainWindow().BitBtnSaveClick(), TForm1::SaveResult::Saved);
    EXPECT_EQ(proposals(program), expected(herd.path(), "herd"));
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace korva::testing
