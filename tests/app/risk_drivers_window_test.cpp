// The Risk Drivers window after real runs: it shows the numbers of DriversOfScenario and the
// affordable purchase prices the search finds, refuses a chance that is not one, exports its table
// and prints through the report launcher; the analysis window opens it by mouse and keyboard.
#include "app/analysis_window.h"
#include "app/parts/chart_picture.h"
#include "app/report_launcher.h"
#include "app/risk_drivers_window.h"
#include "data/number_format.h"
#include "data/scenario_table.h"
#include "evaluation/risk_drivers_csv.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "korva_version.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"
#include "print/qt/preview_window.h"
#include "print/qt/qt_print_platform.h"
#include "print_to_pdf.h"
#include "reports/risk_drivers_report.h"
#include "support/fake_clock.h"
#include "support/fixed_seed_runs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

// Prompts that also count how often the busy cursor was put up.
class CountingPrompts : public CollectingPrompts {
public:
    void setBusy(bool busy) override {
        // The base still gets each call, because the tests also read the state it keeps, such as
        // busyNow.
        CollectingPrompts::setBusy(busy);
        // Only putting the cursor up counts: a true followed by a false adds 1, so one finished
        // search counts once.
        busyTimes += busy ? 1 : 0;
    }
    // Nothing sets this back to 0, so a test takes a reading first and checks the difference.
    int busyTimes = 0;
};

// Gives each test its own workspace, prompts and window. The window is built before anything has
// run, so a test calls RunScenarios and then Reload before it looks at tables or answers.
class RiskDriversWindowTest : public ::testing::Test {
protected:
    RiskDriversWindowTest() : workspace(clock), window(workspace, prompts) {}

    // Scenarios 1 and 2 of the initial content, run on fixed seeds.
    void RunScenarios() {
        test::RunOnFixedSeeds(workspace, prompts, {1, 2}, 2000);
        // Drops whatever the runs reported, so that the message counts in the tests start at zero.
        prompts.messages.clear();
    }

    QString Cell(int scenario, int row, int column) {
        QTableWidget* table = window.priceTable(scenario);
        return table != nullptr && table->item(row, column) != nullptr
                   ? table->item(row, column)->text()
                   : QStringLiteral("<none>");
    }

    // Members are built in the order they stand here: the workspace needs the clock, and the
    // window needs the workspace and the prompts. The window is destroyed first, while the others
    // still exist.
    testing::FakeClock clock;
    Workspace workspace;
    CountingPrompts prompts;
    RiskDriversWindow window;
};

TEST_F(RiskDriversWindowTest, ShowsTheDriversAndTheAffordablePriceOfEachSimulatedScenario) {
    RunScenarios();
    // Read after the runs, since they got the same prompts. The search that follows must add
    // exactly 1, although it answers two scenarios.
    const int busyBefore = prompts.busyTimes;
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle().toStdString(),
              "    " KORVA_VERSION_CAPTION "          - Risk Drivers");
    // Qt reports a focus widget only for an active window, so the window is activated before the
    // focus is checked.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), window.chanceEdit());

    ASSERT_EQ(window.views().size(), 2u);
    // Scenario 3 was not run, so it has no table.
    EXPECT_EQ(window.priceTable(3), nullptr);
    const FormatSettings& format = workspace.formatSettings();
    for (int scenario = 1; scenario <= 2; ++scenario) {
        // The expected values come from the same workspace and the same text functions, so this
        // checks what the window puts in which cell, not the arithmetic behind it.
        const std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, scenario);
        ASSERT_TRUE(drivers);
        QTableWidget* table = window.priceTable(scenario);
        ASSERT_NE(table, nullptr);
        // Stops here on a wrong row count, as the loop below goes through the rows one by one.
        ASSERT_EQ(table->rowCount(), static_cast<int>(drivers->prices.size()));
        for (std::size_t r = 0; r < drivers->prices.size(); ++r) {
            const PriceDriver& price = drivers->prices[r];
            const int row = static_cast<int>(r);
            EXPECT_EQ(Cell(scenario, row, 0).toStdString(), price.name);
            EXPECT_EQ(Cell(scenario, row, 1).toStdString(), PriceValueText(price.range.low));
            EXPECT_EQ(Cell(scenario, row, 3).toStdString(), PriceValueText(price.range.high));
            EXPECT_EQ(Cell(scenario, row, 4).toStdString(),
                      DriverRoeText(price.roeLowTenth, format));
            EXPECT_EQ(Cell(scenario, row, 5).toStdString(),
                      DriverRoeText(price.roeHighTenth, format));
        }
        auto* seed = window.findChild<QLabel*>(QStringLiteral("LabelSeed%1").arg(scenario));
        ASSERT_NE(seed, nullptr);
        // Scenario 1 gives "Seed 1001," and scenario 2 "Seed 1002,". The comma keeps a longer
        // number such as 10010 from matching.
        EXPECT_TRUE(seed->text().startsWith(QStringLiteral("Seed %1,").arg(1000 + scenario)));

        // The price the search gives for the scenario's inputs at 10 %, next to today's.
        const AffordableAnswer direct = AffordablePriceOfScenario(workspace, scenario, 10.0);
        ASSERT_TRUE(direct.price);
        // Filled by hand from the direct answers, so the label is compared with text that does not
        // come from the window's own views.
        ScenarioDriversView expected;
        expected.affordable = direct.price;
        expected.drivers = *drivers;
        EXPECT_EQ(window.purchaseLabel(scenario)->text().toStdString(),
                  TodaysPriceLine(expected) + "\n" + AffordableLine(expected));
        // With an empty line the comparison above could hold without any affordable price on the
        // label.
        EXPECT_NE(AffordableLine(expected), "");
        EXPECT_GT(window.chartPicture(scenario)->redrawCount(), 0);
    }
    // The search held the busy cursor and gave the window back.
    EXPECT_EQ(prompts.busyTimes - busyBefore, 1);
    EXPECT_FALSE(prompts.busyNow);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(prompts.messages.empty());
}

// Run All, then Clear Scenario 2 in the main grid: the window shows scenario 2's run as it was,
// marked, with its own purchase price and no affordable price from the emptied record; scenario 1
// is answered as before.
TEST_F(RiskDriversWindowTest, AScenarioClearedAfterItsRunShowsThatRunMarked) {
    RunScenarios();
    // Taken before the record is emptied, as the title, the purchase price and the table are
    // compared with the run as it was.
    const std::optional<ScenarioDrivers> before = DriversOfScenario(workspace, 2);
    ASSERT_TRUE(before);
    ClearScenario(workspace.scenarios(), 2);
    // Still true: clearing the inputs does not take the finished run away.
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* group = window.findChild<QGroupBox*>(QStringLiteral("GroupScenario2"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title().toStdString(),
              "Scenario 2 (inputs changed since this run): " + before->description);
    EXPECT_EQ(window.purchaseLabel(2)->text().toStdString(),
              "Purchase price of this run: $" + FormatFloat("0.000", before->purchasePrice) +
                  "/lb");
    EXPECT_EQ(Cell(2, 0, 1).toStdString(), PriceValueText(before->prices[0].range.low));
    // The note is looked for by its text among the group's labels. It must also be visible, which
    // a child widget is only once its window is shown.
    const QList<QLabel*> notes = group->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const QLabel* label) {
        return label->isVisible() && label->text() == QString::fromLatin1(kInputsChangedNote);
    }));
    // The views follow the scenarios that ran, so index 1 is scenario 2.
    EXPECT_FALSE(window.views()[1].affordable.has_value());

    auto* first = window.findChild<QGroupBox*>(QStringLiteral("GroupScenario1"));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->title().contains(QStringLiteral("changed")));
    EXPECT_TRUE(window.purchaseLabel(1)->text().contains(QStringLiteral("Affordable at a 10 %")));
    EXPECT_TRUE(prompts.messages.empty());
    // The answers are Tab stops, read with their scenario, and the note with the answer it
    // explains.
    EXPECT_TRUE(window.purchaseLabel(2)->focusPolicy() & Qt::TabFocus);
    // The label's own text does not say which scenario it belongs to, so the accessible name puts
    // that first.
    EXPECT_TRUE(window.purchaseLabel(2)->accessibleName().startsWith("Scenario 2: Purchase price"));
    EXPECT_EQ(window.purchaseLabel(2)->accessibleDescription(),
              QString::fromLatin1(kInputsChangedNote));
}

TEST_F(RiskDriversWindowTest, AChanceThatIsNotANumberFromZeroToHundredChangesNothing) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    // A copy, because the search at 25 % further down changes the window's views and these are
    // compared with the new ones.
    const std::vector<ScenarioDriversView> before = window.views();
    const QString label = window.purchaseLabel(1)->text();
    const int busy = prompts.busyTimes;

    // Text, values just outside either end, nothing at all, an exponent and a sign between digits.
    for (const char* typed : {"abc", "-1", "100.5", "", "1e3", "5-2"}) {
        prompts.messages.clear();
        window.chanceEdit()->setText(QString::fromLatin1(typed));
        QTest::keyClick(window.chanceEdit(), Qt::Key_Return);
        ASSERT_EQ(prompts.messages.size(), 1u) << typed;
        EXPECT_EQ(prompts.messages[0].title, "Warning");
        EXPECT_NE(prompts.messages[0].text.find("from 0 to 100"), std::string::npos);
        // The chance stays the last accepted one, here the opening 10, whatever the edit shows.
        EXPECT_EQ(window.chance(), 10.0) << typed;
        EXPECT_EQ(window.purchaseLabel(1)->text(), label) << typed;
        ASSERT_TRUE(window.views()[0].affordable);
        EXPECT_EQ(window.views()[0].affordable->price, before[0].affordable->price);
        // The refusal comes before the search, so the busy cursor is not put up.
        EXPECT_EQ(prompts.busyTimes, busy) << "no search for " << typed;
    }

    // A higher chance of a loss affords at least as high a price.
    prompts.messages.clear();
    window.chanceEdit()->setText(QStringLiteral("25"));
    // The loop above used the Return key; the button must start the same search.
    QTest::mouseClick(window.button(QStringLiteral("BitBtnFind")), Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(window.chance(), 25.0);
    for (std::size_t i = 0; i < 2; ++i) {
        const AffordablePrice& now = *window.views()[i].affordable;
        EXPECT_EQ(now.chancePercent, 25.0);
        // Prices are compared only where both searches found one; for other outcomes just the
        // chance is checked.
        if (now.outcome == AffordableOutcome::Found &&
            before[i].affordable->outcome == AffordableOutcome::Found) {
            // Equal prices are allowed.
            EXPECT_GE(now.price, before[i].affordable->price);
        }
    }
    EXPECT_TRUE(window.purchaseLabel(1)->text().contains("at a 25 % chance"));
}

TEST_F(RiskDriversWindowTest, WithoutRunsItSaysSoAndHasNothingToExport) {
    EXPECT_FALSE(window.Reload());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("Run a simulation first"), std::string::npos);
    // Cleared so that the message counted at the end is the export's own.
    prompts.messages.clear();
    int asked = 0;
    // Stands in for the file dialog and counts its calls. With nothing to export, the window must
    // give its message without asking for a name.
    window.chooseExportFile = [&] {
        ++asked;
        return QString();
    };
    window.ExportCsvClick();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(RiskDriversWindowTest, ExportCsvWritesTheTableShown) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    QTemporaryDir folder;
    // The name has no extension; the window adds ".csv" itself.
    window.chooseExportFile = [&] { return folder.filePath("drivers"); };
    QTest::mouseClick(window.button(QStringLiteral("BitBtnExport")), Qt::LeftButton);
    QFile file(folder.filePath("drivers.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), RiskDriversCsv(window.views()));
    // The one file is the CSV: nothing is left under the bare name "drivers".
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"drivers.csv"});

    // The folder "missing" does not exist, so the file cannot be created.
    window.chooseExportFile = [&] { return folder.filePath("missing/drivers.csv"); };
    window.ExportCsvClick();
    // One message in all, so the successful export before it said nothing.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
}

// The report of what the window shows opens in the preview and saves as a PDF file.
TEST_F(RiskDriversWindowTest, PrintOpensTheReportAndSavesItAsPdf) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    ReportLauncher launcher(workspace, nullptr, &prompts);
    // The window only signals that printing is wanted; the launcher does the work. The lambda
    // refers to the local launcher, so the signal must not come after this test body ends.
    QObject::connect(&window, &RiskDriversWindow::printRequested, &window,
                     [&] { launcher.printRiskDrivers(window.views(), window.windowTitle()); });
    const test::PrintedReport printed = test::PrintToPdf(
        launcher, window, window.button(QStringLiteral("BitBtnPrint")),
        QStringLiteral("report-risk-drivers.pdf"), QStringLiteral("risk-drivers-window.png"));
    EXPECT_EQ(printed.previews, 1);
    // The suggested name comes from the report and differs from the file name passed above.
    EXPECT_EQ(printed.suggestedName, "Risk Drivers.pdf");
    // A lower bound only, enough to tell a real document from an empty file.
    EXPECT_GT(printed.pdfSize, 1000);
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace korva
