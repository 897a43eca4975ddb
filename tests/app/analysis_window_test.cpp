// The scenario analysis window driven as a user would: re-asking the questions of rows 13 and
// 15, Clear, Export CSV, the resize rule, and a window after real simulation runs.
#include "app/analysis_cell_delegate.h"
#include "app/analysis_table_model.h"
#include "app/analysis_window.h"
#include "app/parts/chart_picture.h"
#include "data/scenario_table.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "korva_version.h"
#include "ports/user_prompts.h"
#include "support/fake_clock.h"
#include "support/spoken_notes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

class AnalysisWindowTest : public ::testing::Test {
protected:
    AnalysisWindowTest() : workspace(clock), form(workspace, prompts) {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    AnalysisTable& table() { return workspace.analysis(); }

    // Scenario `column` as a run leaves it: its purchase date and a ROE profile point q at
    // offset + q (so T[1] = offset + 1).
    void FillScenario(int column, double offset) {
        SimulationResult result;
        for (std::size_t q = 1; q <= 1000; ++q) {
            result.profileB[q] = offset + static_cast<double>(q);
            result.profileA[q] = 10.0 * static_cast<double>(q);
        }
        result.iterations = 10000;
        workspace.results().store(column, result);
        table().setCell(column, 3, "5/22/2006");
        table().setCell(column, 11, "150.00%");
        form.Refresh();
    }

    // Scenarios 1 .. last of the initial content run from `seed`, each shown as a run shows it.
    void RunScenarios(int last, std::uint32_t seed) {
        PlainProgressDisplay statusBar;
        SimulationOptions options;
        options.seed = seed;
        for (int scenario = 1; scenario <= last; ++scenario) {
            workspace.scenarios().setRecNo(scenario);
            ASSERT_TRUE(RunSimulation(workspace, prompts, statusBar, options)) << scenario;
            form.ShowAfterRun();
        }
    }

    // Opens the in-place editor of column 0 of `row` as a click on the current cell does.
    QuestionEditor* EditQuestion(int row) {
        QTableView* grid = form.grid();
        const QModelIndex index = grid->model()->index(row, 0);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = grid->findChild<QuestionEditor*>();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    void CloseEditor(QuestionEditor* editor) { QTest::keyClick(editor, Qt::Key_Return); }

    std::string Cell(int column, int row) { return table().cell(column, row); }

    testing::FakeClock clock;
    Workspace workspace;
    CollectingPrompts prompts;
    TChartForm form;
};

TEST_F(AnalysisWindowTest, CreatedWithCaptionLabelsHeadersAndButtons) {
    EXPECT_EQ(form.windowTitle().toStdString(),
              "    " KORVA_VERSION_CAPTION "          - Scenario Analysis");
    const QAbstractItemModel* model = form.grid()->model();
    EXPECT_EQ(model->rowCount(), 16);
    EXPECT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->index(0, 4).data().toString(), "Scenario 4");
    EXPECT_EQ(model->index(9, 0).data().toString(), "Expected Profit ($/head sold)");
    EXPECT_EQ(form.grid()->rowHeight(1), 1);
    EXPECT_GE(form.grid()->rowHeight(2), 46);

    EXPECT_EQ(form.button("BitBtnClose")->text(), "&Close");
    EXPECT_EQ(form.button("BitBtnPrint")->text(), "Print\nScenario\nAnalysis");
    EXPECT_EQ(form.button("BitBtnPrint")->toolTip(), "Print current screen");
    EXPECT_FALSE(form.button("BitBtnBack")->isVisible());
    EXPECT_TRUE(form.button("BitBtnExport")->isVisible());

    // Only the two question numbers can be edited.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 7; ++column) {
            const bool editable = (model->index(row, column).flags() & Qt::ItemIsEditable) != 0;
            EXPECT_EQ(editable, column == 0 && (row == 13 || row == 15)) << row << "," << column;
        }
    }
}

TEST_F(AnalysisWindowTest, CellColoursFollowRowsAndScenarios) {
    const QPalette palette = form.palette();
    EXPECT_EQ(AnalysisCellDelegate::textColour(0, 0, palette), QColor(0x80, 0x00, 0x80));
    EXPECT_EQ(AnalysisCellDelegate::textColour(4, 0, palette), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(AnalysisCellDelegate::textColour(9, 0, palette), palette.color(QPalette::ButtonText));
    EXPECT_EQ(AnalysisCellDelegate::textColour(0, 1, palette), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(AnalysisCellDelegate::textColour(12, 5, palette), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(AnalysisCellDelegate::textColour(3, 6, palette), QColor(0x80, 0x80, 0x00));
}

// Once the question is asked, the answer becomes the current cell and is spoken.
TEST_F(AnalysisWindowTest, TheAnswerIsTheCurrentCellOnceTheQuestionIsAsked) {
    FillScenario(2, -13.5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.grid()->setFocus(Qt::TabFocusReason);
    QuestionEditor* editor = EditQuestion(15);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "-5");
    CloseEditor(editor);
    QTest::qWait(20);
    EXPECT_EQ(form.grid()->currentIndex().row(), 15);
    EXPECT_EQ(form.grid()->currentIndex().column(), 2) << "scenario 2 is the first with a run";
    // The whole answer is said in one sentence: the question and each run scenario's value.
    EXPECT_EQ(LastSpokenNote(&form).toStdString(),
              "The chance of ROE below -5 % is: Scenario 2, " + Cell(2, 15) + ".");
}

TEST_F(AnalysisWindowTest, ReaskingRow15RecomputesFilledColumnsOnlyWhileTyping) {
    FillScenario(2, -13.5); // T[1] = -12.5, T[2] = -11.5, ...
    QuestionEditor* editor = EditQuestion(15);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();

    QTest::keyClick(editor, Qt::Key_Minus);
    // "-" alone is not a number yet: nothing changes.
    EXPECT_EQ(Cell(0, 15), "20");
    EXPECT_EQ(Cell(2, 15), "");
    QTest::keyClick(editor, Qt::Key_5);
    // -5 lies between T[8] = -5.5 and T[9] = -4.5: position 8.5, 0.85 %.
    EXPECT_EQ(Cell(2, 15), "0.85%");
    EXPECT_EQ(Cell(0, 15), "-5");
    for (int column : {1, 3, 4, 5, 6}) {
        EXPECT_EQ(Cell(column, 15), "") << column;
    }
    // A letter is dropped; the number stays.
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(editor->text(), "-5");

    CloseEditor(editor);
    EXPECT_EQ(form.grid()->model()->index(15, 0).data().toString(), "-5");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AnalysisWindowTest, ReaskingRow13InterpolatesAndSkipsUnfinishedNumbers) {
    FillScenario(1, -13.5);
    FillScenario(3, 0.0);
    QuestionEditor* editor = EditQuestion(13);
    ASSERT_NE(editor, nullptr);
    editor->clear();

    QTest::keyClick(editor, Qt::Key_Period);
    EXPECT_EQ(Cell(0, 13), "10"); // "." alone is skipped
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(Cell(0, 13), "10"); // so is ""
    QTest::keyClicks(editor, "10.05");
    // q = 100.5: halfway between T[100] and T[101].
    EXPECT_EQ(Cell(1, 13), "87.00%");
    EXPECT_EQ(Cell(3, 13), "100.50%");
    EXPECT_EQ(Cell(0, 13), "10.05");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AnalysisWindowTest, AnInvalidNumberIsReportedAndChangesNoCell) {
    FillScenario(4, -13.5);
    QuestionEditor* editor = EditQuestion(13);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "12");
    ASSERT_EQ(Cell(4, 13), "106.50%"); // T[120]
    const AnalysisTable before = table();

    // The minus typed between the digits makes "1-2".
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_Minus);
    ASSERT_EQ(editor->text(), "1-2");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    EXPECT_NE(prompts.messages[0].text.find("\"1-2\" is not a valid number"), std::string::npos);
    // Keys that leave the text as it is do not repeat the message.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(prompts.messages.size(), 1u);

    CloseEditor(editor);
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(table().cell(column, row), before.cell(column, row)) << column << "," << row;
        }
    }
    EXPECT_EQ(form.grid()->model()->index(13, 0).data().toString(), "12");
}

// Row 13 asks about a probability: a number outside 0 .. 100 is reported like a text that is
// not a number and changes no cell.
TEST_F(AnalysisWindowTest, AProbabilityOutsideZeroToHundredIsReportedAndChangesNoCell) {
    FillScenario(4, -13.5);
    struct Case {
        const char* typed;
        const char* reported; // empty: accepted
        const char* column4;
    } cases[] = {
        {"25", "", "236.50%"},             // T[250]
        {"-5", "\"-5\"", "236.50%"},       // "-" alone waits, "-5" is refused
        {"150", "\"150\"", "136.50%"},     // "1" and "15" are asked, "150" is refused
        {"100.5", "\"100.5\"", "986.50%"}, // up to "100." the last number asked is 100
        {"0", "", "-12.50%"},              // the lowest thousandth, T[1]
        {"100", "", "986.50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.messages.clear();
        QuestionEditor* editor = EditQuestion(13);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(Cell(4, 13), c.column4);
        if (*c.reported == 0) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(Cell(0, 13), c.typed);
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].title, "Warning");
            EXPECT_NE(prompts.messages[0].text.find(std::string(c.reported) +
                                                    " is not a valid probability"),
                      std::string::npos)
                << prompts.messages[0].text;
            EXPECT_NE(Cell(0, 13), c.typed);
        }
        CloseEditor(editor);
        EXPECT_NE(Cell(0, 13), std::string("-5"));
        EXPECT_NE(Cell(0, 13), std::string("150"));
    }
}

// A click on a question number starts editing with the number selected, so typing replaces it;
// the editor covers the number only, and the words around it stay in view.
TEST_F(AnalysisWindowTest, AClickOnAQuestionSelectsItsNumberAndKeepsTheSentenceInView) {
    FillScenario(2, -13.5);
    QTableView* grid = form.grid();
    // A closed editor is hidden at once and deleted later.
    auto openEditor = [grid]() -> QuestionEditor* {
        for (QuestionEditor* editor : grid->findChildren<QuestionEditor*>()) {
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    };
    struct Case {
        int row;
        const char* before;
        const char* typed;
        const char* prefix;
        const char* suffix;
    } cases[] = {
        {13, "10", "7.5", "There is a ", " % chance of ROE below:"},
        {15, "20", "35", "The chance of ROE below ", " % is:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Somewhere else first, so the click makes the question current.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(5, 3)).center());
        const QRect cell = grid->visualRect(grid->model()->index(c.row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QuestionEditor* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.before);
        EXPECT_EQ(editor->selectedText(), c.before);

        const QFontMetrics metrics(grid->font());
        EXPECT_GE(editor->geometry().left(), cell.left() + metrics.horizontalAdvance(c.prefix));
        EXPECT_LE(editor->geometry().right(),
                  cell.right() - 5 - metrics.horizontalAdvance(c.suffix) + 1);
        EXPECT_GE(editor->width(), metrics.horizontalAdvance(QStringLiteral("-000.000")));

        QTest::keyClicks(editor, c.typed);
        EXPECT_EQ(editor->text(), c.typed);
        EXPECT_EQ(Cell(0, c.row), c.typed);
        CloseEditor(editor);
        QApplication::processEvents(); // the view closes its editor once control returns
        EXPECT_EQ(openEditor(), nullptr);
    }
    EXPECT_EQ(Cell(2, 13), "61.50%"); // T[75]
    EXPECT_EQ(Cell(2, 15), "4.85%");  // 35 lies at 48.5 of 1000
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AnalysisWindowTest, ReaskingWithoutResultsChangesNoScenarioColumn) {
    QuestionEditor* editor = EditQuestion(15);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "35");
    CloseEditor(editor);
    EXPECT_EQ(Cell(0, 15), "35");
    for (int column = 1; column <= 6; ++column) {
        EXPECT_EQ(Cell(column, 15), "") << column;
    }
}

TEST_F(AnalysisWindowTest, ClearEmptiesScenarioColumnsBoxesAndSlotsAndRedraws) {
    FillScenario(2, -13.5);
    FillScenario(5, 4.0);
    table().setCell(0, 13, "15");
    table().descriptions[2] = "Heavy steers";
    form.Refresh();
    EXPECT_EQ(form.descriptionBox(2)->toPlainText(), "Heavy steers");
    const int redraws = form.picture()->redrawCount();

    QTest::mouseClick(form.button("BitBtnClear"), Qt::LeftButton);

    for (int column = 1; column <= 6; ++column) {
        EXPECT_EQ(Cell(column, 0), "Scenario " + std::to_string(column));
        for (int row = 1; row < 16; ++row) {
            EXPECT_EQ(Cell(column, row), "") << column << "," << row;
        }
        EXPECT_EQ(form.descriptionBox(column)->toPlainText(), "");
        EXPECT_EQ(workspace.results().slot(column).profileB[1000], 0.0);
    }
    EXPECT_EQ(Cell(0, 13), "15");
    EXPECT_EQ(Cell(0, 11), "Expected Annualized Return on Equity (ROE)");
    EXPECT_GT(form.picture()->redrawCount(), redraws);
}

TEST_F(AnalysisWindowTest, ShowingCopiesTheDescriptionsOfTheScenarioTable) {
    form.hide();
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(3);
    scenarios.field("Description").setString("Pasture yearlings");
    scenarios.post();
    scenarios.setRecNo(5);
    form.show();
    EXPECT_EQ(form.descriptionBox(3)->toPlainText(), "Pasture yearlings");
    EXPECT_EQ(scenarios.recNo(), 5);
    // The boxes lie over row 2 of their columns and are skipped by Tab.
    const QRect cell = form.grid()->visualRect(form.grid()->model()->index(2, 3));
    EXPECT_NEAR(form.descriptionBox(3)->geometry().left(), cell.left(), 2);
    EXPECT_EQ(form.descriptionBox(3)->geometry().top(), cell.top());
    EXPECT_EQ(form.descriptionBox(3)->focusPolicy(), Qt::ClickFocus);
}

// The six scenario columns are equally wide and share the room beside the labels, without a
// horizontal scroll bar, at every window width.
TEST_F(AnalysisWindowTest, ScenarioColumnsShareTheGridWidth) {
    int previous = 0;
    for (int width : {1100, 1400}) {
        form.resize(width, 800);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::processEvents();
        QTableView* grid = form.grid();
        const int scenarioWidth = grid->columnWidth(1);
        int used = grid->columnWidth(0);
        for (int column = 1; column <= 6; ++column) {
            EXPECT_EQ(grid->columnWidth(column), scenarioWidth) << width;
            used += grid->columnWidth(column);
        }
        const int room = grid->viewport()->width();
        EXPECT_LE(used, room) << width;
        EXPECT_GE(used, room - 6 * 6) << width << ": the columns leave the grid's room unused";
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << width;
        EXPECT_GT(scenarioWidth, previous) << "wider window, wider columns";
        previous = scenarioWidth;
    }
}

// The content keeps its design size, below which the chart's title would cross the plot and the
// table's cells be cut; a smaller window scrolls it.
TEST_F(AnalysisWindowTest, ASmallerWindowScrollsItsContentAtItsDesignSize) {
    form.resize(600, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(600, 400));
    const QSize content = form.grid()->window()->findChild<QScrollArea*>()->widget()->size();
    EXPECT_GE(content.width(), 1040);
    EXPECT_GE(content.height(), 760);
}

TEST_F(AnalysisWindowTest, ExportCsvWritesTheAnalysisToTheChosenFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int asked = 0;
    form.chooseExportFile = [&] {
        ++asked;
        return folder.filePath("results");
    };

    // Nothing simulated yet: a message, and no question for a file.
    QTest::mouseClick(form.button("BitBtnExport"), Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    prompts.messages.clear();

    FillScenario(3, -20.0);
    QTest::mouseClick(form.button("BitBtnExport"), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    QFile file(folder.filePath("results.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), AnalysisCsv(table(), workspace.results()));
    EXPECT_TRUE(prompts.messages.empty());
    // Only the finished file is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"results.csv"});

    // A folder that does not exist: a clear message and no file.
    form.chooseExportFile = [&] { return folder.filePath("missing/results.csv"); };
    QTest::mouseClick(form.button("BitBtnExport"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_NE(prompts.messages[0].text.find("missing"), std::string::npos);

    // Cancelling the file question does nothing.
    prompts.messages.clear();
    form.chooseExportFile = [] { return QString(); };
    QTest::mouseClick(form.button("BitBtnExport"), Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AnalysisWindowTest, PrintButtonAsksForTheReport) {
    int asked = 0;
    QObject::connect(&form, &TChartForm::printRequested, [&] { ++asked; });
    QTest::mouseClick(form.button("BitBtnPrint"), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
}

// The pixels of the chart picture in a scenario's colour.
int CountColour(const QImage& image, const QSize& shown, QColor colour) {
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(AnalysisWindowTest, EachScenarioColumnHintsTheSeedOfItsLastRun) {
    PlainProgressDisplay statusBar;
    SimulationOptions options;
    options.seed = 4294967295u;
    workspace.scenarios().setRecNo(2);
    ASSERT_TRUE(RunSimulation(workspace, prompts, statusBar, options));
    form.ShowAfterRun();
    QApplication::processEvents();

    const QString hint = QStringLiteral("Scenario 2: seed of the last run 4294967295");
    EXPECT_EQ(form.seedHint(2), hint);
    EXPECT_EQ(form.seedHint(1), ""); // never run
    // Shown as the tooltip of the column's cells, header and results alike; not of the labels.
    QWidget* viewport = form.grid()->viewport();
    auto tooltipAt = [&](int row, int column) {
        const QPoint at =
            form.grid()->visualRect(form.grid()->model()->index(row, column)).center();
        QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // (No tooltip before the first: a hidden one keeps its text a moment.)
    EXPECT_EQ(tooltipAt(11, 0), "");
    EXPECT_EQ(tooltipAt(0, 1), "");
    EXPECT_EQ(tooltipAt(0, 2), hint);
    EXPECT_EQ(tooltipAt(11, 2), hint);
    // The column's texts are the run's own; the hint adds nothing to them.
    EXPECT_EQ(form.grid()->model()->index(0, 2).data().toString(), "Scenario 2");

    form.ClearClick();
    EXPECT_EQ(form.seedHint(2), "");
}

// A scenario copied over or edited after its run keeps its column (the window's own Clear or a
// new run replaces it), but the column is marked on screen and in its hint until it runs again.
TEST_F(AnalysisWindowTest, AColumnWhoseScenarioChangedAfterItsRunIsMarkedUntilItRunsAgain) {
    ASSERT_NO_FATAL_FAILURE(RunScenarios(2, 77u));
    QApplication::processEvents();
    // The background of a result cell, away from its text on the right.
    auto background = [&](int column) {
        const QImage shot = form.grid()->viewport()->grab().toImage();
        const QRect cell = form.grid()->visualRect(form.grid()->model()->index(11, column));
        return shot.pixelColor(cell.left() + 3, cell.center().y());
    };
    const QColor plain = background(2);
    EXPECT_EQ(background(1), plain);
    const std::string resultBefore = Cell(2, 11);

    CopyScenario(workspace.scenarios(), 1, 2); // as the main grid's Copy does
    QApplication::processEvents();
    EXPECT_NE(background(2), plain);
    EXPECT_EQ(background(1), plain);
    EXPECT_EQ(Cell(2, 11), resultBefore); // the run's own numbers stay
    EXPECT_TRUE(form.seedHint(2).endsWith(QString::fromLatin1(kInputsChangedNote)));
    EXPECT_FALSE(form.seedHint(1).contains(QStringLiteral("changed")));

    workspace.scenarios().setRecNo(2);
    PlainProgressDisplay statusBar;
    SimulationOptions options;
    options.seed = 77u;
    ASSERT_TRUE(RunSimulation(workspace, prompts, statusBar, options));
    form.ShowAfterRun();
    QApplication::processEvents();
    EXPECT_EQ(background(2), plain);
    EXPECT_FALSE(form.seedHint(2).contains(QStringLiteral("changed")));
}

// The four example scenarios of the initial content, simulated with a fixed seed, then shown as
// a run shows the window. With KORVA_SCREENSHOT set, the window is saved to that PNG file.
TEST_F(AnalysisWindowTest, AfterRunningTheFourExampleScenariosFourCurvesAreDrawn) {
    form.hide();
    ASSERT_NO_FATAL_FAILURE(RunScenarios(4, 20080111u));
    form.resize(1100, 820);
    QApplication::processEvents();
    ASSERT_TRUE(form.isVisible());
    for (int column = 1; column <= 4; ++column) {
        EXPECT_TRUE(table().isFilled(column)) << column;
        EXPECT_FALSE(Cell(column, 13).empty());
        EXPECT_FALSE(Cell(column, 15).empty());
    }
    EXPECT_FALSE(table().isFilled(5));

    const QImage& image = form.picture()->image();
    const QSize shown = form.picture()->size();
    const QColor colours[] = {QColor(0xFF, 0, 0),    QColor(0, 0, 0xFF),    QColor(0, 0x80, 0),
                              QColor(0x80, 0, 0x80), QColor(0, 0x80, 0x80), QColor(0x80, 0x80, 0)};
    for (int s = 0; s < 4; ++s) {
        // A curve across the plot, far more than its legend line.
        EXPECT_GT(CountColour(image, shown, colours[s]), 250) << "scenario " << s + 1;
    }

    if (const QByteArray path = qgetenv("KORVA_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(form.grab().save(QString::fromLocal8Bit(path)));
    }
}

// The buttons of the report views beside the analysis ask for their window by a click and by
// their Alt key, as a click would, after the press has been shown; Tab reaches them.
TEST(AnalysisWindowReportViews, EachButtonAsksForItsWindowByMouseAndByKeyboard) {
    testing::FakeClock clock;
    Workspace workspace(clock);
    CollectingPrompts prompts;
    TChartForm form(workspace, prompts);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        const char* button;
        Qt::Key altKey;
        void (TChartForm::*request)();
    } views[] = {{"BitBtnDrivers", Qt::Key_D, &TChartForm::riskDriversRequested},
                 {"BitBtnPlans", Qt::Key_P, &TChartForm::marketingPlansRequested}};
    for (const auto& view : views) {
        QSignalSpy asked(&form, view.request);
        QPushButton* button = form.button(QString::fromLatin1(view.button));
        ASSERT_NE(button, nullptr) << view.button;
        EXPECT_TRUE(button->isVisible()) << view.button;
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << view.button;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(asked.count(), 1) << view.button;
        QTest::keyClick(&form, view.altKey, Qt::AltModifier);
        EXPECT_TRUE(asked.wait(1000) || asked.count() == 2) << view.button;
        EXPECT_EQ(asked.count(), 2) << view.button;
    }
}

} // namespace
} // namespace korva
