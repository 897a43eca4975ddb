// The Marketing Plans window after real runs: it shows the figures PlansOfScenario gives for each
// simulated scenario, takes a typed parameter into the scenario's plans and evaluates again,
// refuses a parameter that is not one by name, exports its table and prints through the report
// launcher; the analysis window opens it by mouse and keyboard.
#include "app/analysis_window.h"
#include "app/marketing_plans_window.h"
#include "app/parts/chart_picture.h"
#include "app/report_launcher.h"
#include "evaluation/plans_csv.h"
#include "evaluation/plans_view.h"
#include "evaluation/workspace.h"
#include "korva_version.h"
#include "ports/user_prompts.h"
#include "print/qt/preview_window.h"
#include "print/qt/qt_print_platform.h"
#include "print_to_pdf.h"
#include "support/fake_clock.h"
#include "support/fixed_seed_runs.h"
#include "support/spoken_notes.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

class MarketingPlansWindowTest : public ::testing::Test {
protected:
    MarketingPlansWindowTest() : workspace(clock), window(workspace, prompts) {}

    // Scenarios 1 and 2 in futures mode and scenario 4 priced in Canadian dollars.
    void RunScenarios() {
        workspace.scenarios().setRecNo(4);
        workspace.scenarios().field("CanadianPrice").setString("2");
        workspace.scenarios().post();
        test::RunOnFixedSeeds(workspace, prompts, {1, 2, 4}, 2000);
        prompts.messages.clear();
    }

    // What the window shows for a scenario's lines, read from its labels.
    std::vector<std::array<std::string, kPlanFigureCount>> Shown(int scenario) {
        std::vector<std::array<std::string, kPlanFigureCount>> lines;
        for (int line = 0; window.figureLabel(scenario, line, 0) != nullptr; ++line) {
            std::array<std::string, kPlanFigureCount> texts;
            for (int f = 0; f < kPlanFigureCount; ++f) {
                texts[static_cast<std::size_t>(f)] =
                    window.figureLabel(scenario, line, f)->text().toStdString();
            }
            lines.push_back(texts);
        }
        return lines;
    }

    // The same figures computed without the window.
    std::vector<std::array<std::string, kPlanFigureCount>> Expected(int scenario) {
        std::vector<std::array<std::string, kPlanFigureCount>> lines;
        const auto plans = PlansOfScenario(workspace, scenario, QuestionsOfAnalysis(workspace));
        for (const PlanOutcome& line : plans->lines) {
            lines.push_back(PlanFigureTexts(line, workspace.formatSettings()));
        }
        return lines;
    }

    QString EditText(int scenario, PlanKind kind, PlanParameter parameter) {
        QLineEdit* edit = window.parameterEdit(scenario, kind, parameter);
        return edit != nullptr ? edit->text() : QStringLiteral("<none>");
    }

    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    testing::FakeClock clock;
    Workspace workspace;
    CollectingPrompts prompts;
    MarketingPlansWindow window;
};

TEST_F(MarketingPlansWindowTest, ShowsEachSimulatedScenariosPlansWithTheirDefaults) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle().toStdString(),
              "    " KORVA_VERSION_CAPTION "          - Marketing Plans");
    EXPECT_EQ(window.scenarioGroup(3), nullptr); // never run
    for (const int scenario : {1, 2, 4}) {
        ASSERT_NE(window.scenarioGroup(scenario), nullptr) << scenario;
        EXPECT_EQ(Shown(scenario), Expected(scenario)) << scenario;
        EXPECT_EQ(Shown(scenario).size(), 3u);
    }
    EXPECT_TRUE(window.scenarioGroup(1)->title().startsWith(QStringLiteral("Scenario 1: ")));

    // Futures mode: a hedge and a put at the most likely futures price; Canadian mode: a forward
    // contract (without a premium) and a floor at the most likely Canadian price.
    const auto mostLikely = [&](int scenario, const char* field) {
        return QString::number(workspace.scenarios().fieldAt(scenario, field).asDouble());
    };
    EXPECT_EQ(EditText(1, PlanKind::Hedge, PlanParameter::Share), "50");
    EXPECT_EQ(EditText(1, PlanKind::Hedge, PlanParameter::Price), mostLikely(1, "FPriceM"));
    EXPECT_EQ(EditText(1, PlanKind::Hedge, PlanParameter::Cost), "0");
    EXPECT_EQ(EditText(1, PlanKind::Put, PlanParameter::Cost), "0.02");
    EXPECT_EQ(EditText(4, PlanKind::Forward, PlanParameter::Price), mostLikely(4, "CPriceM"));
    EXPECT_EQ(EditText(4, PlanKind::Forward, PlanParameter::Cost), "<none>");
    EXPECT_EQ(EditText(4, PlanKind::Floor, PlanParameter::Cost), "0.02");
    EXPECT_EQ(EditText(1, PlanKind::Forward, PlanParameter::Share), "<none>");
    EXPECT_EQ(QApplication::focusWidget(),
              window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share));
    EXPECT_TRUE(prompts.messages.empty());
}

// One run, one answer: the unhedged line shows what the analysis table shows for the same run.
TEST_F(MarketingPlansWindowTest, TheUnhedgedLineAnswersTheAnalysisQuestionsAsTheAnalysisTable) {
    RunScenarios();
    AnalysisTable& table = workspace.analysis();
    for (const auto& [row, text] : {std::pair{AnalysisTable::ProbabilityRow, "25"},
                                    std::pair{AnalysisTable::LevelRow, "180"}}) {
        table.setCell(0, row, text);
        ASSERT_EQ(
            ApplyQuestionText(table, workspace.results(), row, text, workspace.formatSettings()),
            QuestionEdit::Applied);
    }
    ASSERT_TRUE(window.Reload());
    for (const int scenario : {1, 2, 4}) {
        const auto unhedged = Shown(scenario).at(0);
        EXPECT_EQ(unhedged[3], table.cell(scenario, AnalysisTable::BreakEvenRow)) << scenario;
        EXPECT_EQ(unhedged[4], table.cell(scenario, AnalysisTable::LevelRow)) << scenario;
        EXPECT_EQ(unhedged[5], table.cell(scenario, AnalysisTable::ProbabilityRow)) << scenario;
    }
    EXPECT_NE(table.cell(1, AnalysisTable::LevelRow), "0.00%") << "a question with an answer";
}

// A typed share becomes the plan at once; its line alone is evaluated again, off the window
// thread, its figures greyed until the new ones arrive. A plan typed meanwhile wins.
TEST_F(MarketingPlansWindowTest, ATypedParameterBecomesThePlanAndItsLineIsEvaluatedAgain) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto before = Shown(1);
    const int redraws = window.chartPicture(1)->redrawCount();
    const double f0 = workspace.scenarios().fieldAt(1, "FPriceM").asDouble();
    const auto busy = [&](PlanKind kind) {
        const int line = kind == PlanKind::Hedge ? 1 : 2;
        return window.lineBusy(1, kind) && !window.figureLabel(1, line, 0)->isEnabled() &&
               !window.figureLabel(1, line, 5)->isEnabled();
    };

    Type(window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share), QStringLiteral("100"));
    ASSERT_NE(workspace.plans().find(1, PlanKind::Hedge), nullptr);
    EXPECT_EQ(*workspace.plans().find(1, PlanKind::Hedge),
              (MarketingPlan{PlanKind::Hedge, 100, f0, 0}));
    EXPECT_EQ(workspace.plans().find(1, PlanKind::Put), nullptr); // the other plan untouched
    // Returned to the user before the figures: the line is marked busy and keeps its old ones.
    EXPECT_TRUE(busy(PlanKind::Hedge));
    EXPECT_FALSE(busy(PlanKind::Put));
    EXPECT_EQ(Shown(1), before);
    // Typed again before they arrive: the newer plan's figures are the ones shown.
    Type(window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share), QStringLiteral("30"));
    EXPECT_EQ(EditText(1, PlanKind::Hedge, PlanParameter::Share), "30");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.evaluating(); }, 10000));
    EXPECT_EQ(workspace.plans().find(1, PlanKind::Hedge)->sharePercent, 30);
    EXPECT_FALSE(busy(PlanKind::Hedge));
    EXPECT_TRUE(window.figureLabel(1, 1, 0)->isEnabled());
    const auto after = Shown(1);
    EXPECT_EQ(after, Expected(1));
    EXPECT_EQ(after[0], before[0]); // the run without a plan stays as it was
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_GT(window.chartPicture(1)->redrawCount(), redraws);
    EXPECT_EQ(Shown(2), Expected(2));
    EXPECT_TRUE(prompts.messages.empty());
}

// After a plan edit its new line is said where the user typed.
TEST_F(MarketingPlansWindowTest, AChangedPlansNewLineIsSpokenWhereTheUserTyped) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The other edits are not set again: a reader hears each text set, and loses the line.
    QSignalSpy untouched(window.parameterEdit(1, PlanKind::Put, PlanParameter::Share),
                         &QLineEdit::cursorPositionChanged);
    Type(window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share), QStringLiteral("80"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.evaluating(); }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(untouched.count(), 0);
    const std::string said = LastSpokenNote(&window).toStdString();
    const auto hedge = Shown(1).at(1);
    EXPECT_EQ(said.rfind("Futures hedge: Mean profit ($/head) " + hedge[0], 0), 0u) << said;
    EXPECT_NE(said.find("Chance of failing to break even " + hedge[3]), std::string::npos) << said;
    // It is said as a notification, which a reader speaks as it shows.
    auto* note = window.findChildren<QWidget*>(QStringLiteral("korvaSpokenNote")).last();
    EXPECT_TRUE(note->isVisible());
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(note);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Notification);
    EXPECT_EQ(reader->text(QAccessible::Name).toStdString(), said);
}

// Opened again after the user scrolled down, the window shows the control that has the focus.
TEST_F(MarketingPlansWindowTest, OpenedAgainTheFocusIsInSight) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "three scenarios are taller than the window";
    bar->setValue(bar->maximum());
    window.hide();

    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QWidget* focus = window.focusWidget();
    ASSERT_EQ(focus, window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share));
    const QRect shown(focus->mapTo(scroll->viewport(), QPoint(0, 0)), focus->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
        << "the focused share is at " << shown.y() << " in a view " << scroll->viewport()->height()
        << " high";
}

// Tab reaches each line's name before its edits, and there the line's figures are read.
TEST_F(MarketingPlansWindowTest, TabReachesEachLineWhereItsFiguresAreRead) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* hedge = window.findChild<QLabel*>(QStringLiteral("LabelPlan1_1"));
    ASSERT_NE(hedge, nullptr);
    ASSERT_TRUE(hedge->focusPolicy() & Qt::TabFocus);
    const std::string name = hedge->accessibleName().toStdString();
    EXPECT_EQ(name.rfind("Scenario 1 Futures hedge: Mean profit ($/head) " + Shown(1).at(1)[0], 0),
              0u)
        << name;
    hedge->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share));
    // A changed share reads in the line's name too: busy first, then with its new figures.
    Type(window.parameterEdit(1, PlanKind::Hedge, PlanParameter::Share), QStringLiteral("80"));
    EXPECT_EQ(hedge->accessibleName().toStdString(), "Scenario 1 Futures hedge: being evaluated");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.evaluating(); }, 10000));
    EXPECT_NE(hedge->accessibleName().toStdString(), name);
    EXPECT_NE(hedge->accessibleName().indexOf(QString::fromStdString(Shown(1).at(1)[0])), -1);
}

TEST_F(MarketingPlansWindowTest, AParameterThatIsNotOneIsRefusedByNameAndChangesNothing) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shown = Shown(1);
    const struct {
        PlanKind kind;
        PlanParameter parameter;
        const char* typed;
        const char* message;
    } cases[] = {
        {PlanKind::Hedge, PlanParameter::Share, "150",
         "\"150\" is not a valid share covered for Scenario 1, Futures hedge. Please type a number "
         "from 0 to 100 with \".\" as the decimal point and no \"$\", \"%\" or digit grouping, "
         "such as 50. The plan was not changed."},
        {PlanKind::Put, PlanParameter::Share, "60%",
         "\"60%\" is not a valid share covered for Scenario 1, Put option floor. Please type a "
         "number from 0 to 100 with \".\" as the decimal point and no \"$\", \"%\" or digit "
         "grouping, such as 50. The plan was not changed."},
        {PlanKind::Put, PlanParameter::Price, "-1",
         "\"-1\" is not a valid strike price for Scenario 1, Put option floor. Please type a "
         "number of at least 0 with \".\" as the decimal point and no \"$\", \"%\" or digit "
         "grouping, such as 1.09. The plan was not changed."},
        {PlanKind::Hedge, PlanParameter::Cost, "1,5",
         "\"1,5\" is not a valid commission for Scenario 1, Futures hedge. Please type a number of "
         "at least 0 with \".\" as the decimal point and no \"$\", \"%\" or digit grouping, "
         "such as 1.09. The plan was not changed."},
        {PlanKind::Floor, PlanParameter::Cost, "-0.01",
         "\"-0.01\" is not a valid premium for Scenario 4, Price insurance floor. Please type a "
         "number of at least 0 with \".\" as the decimal point and no \"$\", \"%\" or digit "
         "grouping, such as 1.09. The plan was not changed."},
    };
    for (const auto& c : cases) {
        const int scenario = c.kind == PlanKind::Floor ? 4 : 1;
        QLineEdit* edit = window.parameterEdit(scenario, c.kind, c.parameter);
        ASSERT_NE(edit, nullptr) << c.typed;
        const QString before = edit->text();
        prompts.messages.clear();
        Type(edit, QString::fromLatin1(c.typed));
        // Leaving the edit afterwards asks nothing more.
        window.parameterEdit(2, PlanKind::Put, PlanParameter::Share)->setFocus();
        ASSERT_EQ(prompts.messages.size(), 1u) << c.typed;
        EXPECT_EQ(prompts.messages[0].title, "Warning");
        EXPECT_EQ(prompts.messages[0].text, c.message);
        EXPECT_EQ(edit->text(), before) << c.typed;
    }
    EXPECT_TRUE(workspace.plans().empty());
    EXPECT_EQ(Shown(1), shown);
}

TEST_F(MarketingPlansWindowTest, AScenarioChangedSinceItsRunIsMarkedWithTheRunsFigures) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    const auto shown = Shown(2);
    workspace.scenarios().setRecNo(2);
    workspace.scenarios().field("FPriceM").setDouble(1.5);
    workspace.scenarios().post();
    ASSERT_TRUE(window.Reload());
    EXPECT_TRUE(window.scenarioGroup(2)->title().startsWith(
        QStringLiteral("Scenario 2 (inputs changed since this run): ")))
        << window.scenarioGroup(2)->title().toStdString();
    QLabel* note = window.findChild<QLabel*>(QStringLiteral("LabelNote2"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), kInputsChangedNote);
    EXPECT_EQ(Shown(2), shown);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("LabelNote1")), nullptr);
}

TEST_F(MarketingPlansWindowTest, WithoutRunsItSaysSoAndExportWritesTheTableShown) {
    EXPECT_FALSE(window.Reload());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "There are no simulated scenarios yet. Run a simulation first.");
    prompts.messages.clear();

    RunScenarios();
    ASSERT_TRUE(window.Reload());
    QTemporaryDir folder;
    window.chooseExportFile = [&] { return folder.filePath(QStringLiteral("plans")); };
    window.ExportCsvClick();
    QFile file(folder.filePath(QStringLiteral("plans.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), MarketingPlansCsv(window.plans()));
    EXPECT_TRUE(prompts.messages.empty());
}

// The report of what the window shows opens in the preview and saves as a PDF file. With
// KORVA_SCREENSHOT_DIR set, the window and the PDF are left there for the user guide.
TEST_F(MarketingPlansWindowTest, PrintOpensTheReportAndSavesItAsPdf) {
    RunScenarios();
    ASSERT_TRUE(window.Reload());
    ReportLauncher launcher(workspace, nullptr, &prompts);
    QObject::connect(&window, &MarketingPlansWindow::printRequested, &window,
                     [&] { launcher.printMarketingPlans(window.plans(), window.windowTitle()); });
    const test::PrintedReport printed = test::PrintToPdf(
        launcher, window, window.button(QStringLiteral("BitBtnPrint")),
        QStringLiteral("report-plans.pdf"), QStringLiteral("marketing-plans-window.png"));
    EXPECT_EQ(printed.previews, 1);
    EXPECT_EQ(printed.suggestedName, "Marketing Plans.pdf");
    EXPECT_GT(printed.pdfSize, 1000);
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace korva
