// The report buttons' road through the desktop print platform: the preview window opens with the
// report's page, drawn with the logos, and saves it as a PDF file.
#include "app/report_launcher.h"
#include "chart/sim_chart.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "korva_version.h"
#include "ports/clock.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"
#include "print/qt/preview_window.h"
#include "print/qt/qt_print_platform.h"
#include "print_qt/pdf_tools.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korva {
namespace {

// Pixels of a region (inches on the 96-ppi page) that are not white.
int InkIn(const QImage& page, double left, double top, double right, double bottom) {
    int ink = 0;
    for (int y = static_cast<int>(top * 96); y < static_cast<int>(bottom * 96); ++y) {
        for (int x = static_cast<int>(left * 96); x < static_cast<int>(right * 96); ++x) {
            if (page.pixelColor(x, y) != QColor(Qt::white)) {
                ++ink;
            }
        }
    }
    return ink;
}

// Pixels of a region in a scenario's curve colour (pure red for scenario 1).
int RedIn(const QImage& page, double left, double top, double right, double bottom) {
    int red = 0;
    for (int y = static_cast<int>(top * 96); y < static_cast<int>(bottom * 96); ++y) {
        for (int x = static_cast<int>(left * 96); x < static_cast<int>(right * 96); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                ++red;
            }
        }
    }
    return red;
}

class ReportLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preview shows its first page, hands it over and closes.
        launcher.platform().onPreviewShown = [this](TPreviewForm& preview) {
            page = preview.pageImage();
            previews += 1;
            if (saveAs) {
                preview.SaveBtnClick();
            }
            preview.close();
        };
        launcher.platform().askPdfFileName = [this](const QString& suggestion) {
            suggested = suggestion;
            return saveTo;
        };
    }

    SteadyClock clock;
    Workspace workspace{clock};
    CollectingPrompts prompts;
    ReportLauncher launcher{workspace, nullptr, &prompts};
    QImage page;
    int previews = 0;
    bool saveAs = false;
    QString saveTo;
    QString suggested;
};

TEST_F(ReportLauncherTest, InputSummaryOpensThePortraitPageWithTheLogo) {
    launcher.printInputSummary("Main      " KORVA_VERSION_CAPTION "     ");
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(page.size(), QSize(816, 1056));
    EXPECT_GT(InkIn(page, 6.75, 0.35, 7.75, 0.75), 200) << "the maker's logo";
    EXPECT_GT(InkIn(page, 0.55, 1.14, 7.76, 9.94), 5000) << "the table";
    EXPECT_EQ(InkIn(page, 0.0, 10.5, 8.5, 11.0), 0) << "nothing below the footer";
}

TEST_F(ReportLauncherTest, RationSummaryOpensTheLandscapePage) {
    launcher.printRationSummary("    " KORVA_VERSION_CAPTION "     ");
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(page.size(), QSize(1056, 816));
    EXPECT_GT(InkIn(page, 9.0, 0.45, 10.0, 0.85), 200) << "the maker's logo";
    EXPECT_GT(InkIn(page, 0.9, 1.63, 10.0125, 4.78), 3000) << "the table";
}

TEST_F(ReportLauncherTest, AnalysisDrawsTheSimulatedCurveAndSavesAsPdf) {
    SimulationOptions options;
    options.seed = 99u;
    PlainProgressDisplay bar;
    workspace.scenarios().setRecNo(1);
    ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options));
    TSimChart chart(workspace.results());

    QTemporaryDir dir;
    saveAs = true;
    saveTo = dir.filePath("analysis.pdf");
    launcher.printScenarioAnalysis(chart, "Scenario Analysis");
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(page.size(), QSize(1056, 816));
    EXPECT_GT(RedIn(page, 3.25, 4.24, 10.0, 7.9), 50) << "scenario 1's curve";
    EXPECT_GT(InkIn(page, 1.1, 6.0, 2.8, 6.8), 500) << "the program's picture";
    EXPECT_EQ(chart.PrintObject, nullptr);
    EXPECT_TRUE(QFileInfo(saveTo).size() > 1000) << saveTo.toStdString();
}

// "Save PDF" proposes the report's name, with the data file's where there is one, never the
// window caption with its leading blanks, and the PDF carries that name as its title.
TEST_F(ReportLauncherTest, SavePdfProposesTheReportsNameAndTitlesTheFileWithIt) {
    QTemporaryDir dir;
    saveAs = true;
    saveTo = dir.filePath("summary.pdf");
    launcher.printInputSummary("    " KORVA_VERSION_CAPTION "          ");
    EXPECT_EQ(QFileInfo(suggested).fileName(), "Summary of Input Data.pdf");

    TRiskData& file = workspace.attachDataFile(prompts);
    file.FileName = dir.filePath("herd.krv").toStdString();
    launcher.printRationSummary("    " KORVA_VERSION_CAPTION "          - korva.krv");
    EXPECT_EQ(QFileInfo(suggested).fileName(), "Summary of Ration.pdf") << "not yet a file";
    ASSERT_TRUE(file.Save().ok());
    launcher.printRationSummary("    " KORVA_VERSION_CAPTION "          - herd.krv");
    EXPECT_EQ(QFileInfo(suggested).fileName(), "Summary of Ration - herd.pdf");
    ASSERT_TRUE(QFileInfo::exists(saveTo));
    if (!test::havePopplerTools()) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    EXPECT_TRUE(test::runTool("pdfinfo", {saveTo})
                    .contains(QRegularExpression("Title:\\s+Summary of Ration - herd\\n")));
}

} // namespace
} // namespace korva
