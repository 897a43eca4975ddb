// What a screen reader reads of the windows, through Qt's accessibility interfaces (the same a
// desktop's accessibility bus asks): every control the keyboard can reach has a name taken from
// the captions beside it, the grids read each cell with its scenario and its row, the charts say
// their numbers in words, and what the mouse does the keyboard does too.
#include "app/analysis_table_model.h"
#include "app/analysis_window.h"
#include "app/controls/bound_combo_box.h"
#include "app/controls/bound_line_edit.h"
#include "app/controls/bound_memo.h"
#include "app/controls/bound_radio_group.h"
#include "app/input_window.h"
#include "app/marketing_plans_window.h"
#include "app/parts/accessible_names.h"
#include "app/parts/chart_picture.h"
#include "app/parts/exchange_links.h"
#include "app/parts/link_label.h"
#include "app/ration_window.h"
#include "app/risk_drivers_window.h"
#include "app/simulation_options_dialog.h"
#include "evaluation/analysis_table.h"
#include "main_window_fixture.h"
#include "support/fixed_seed_runs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolTip>
#include <set>

namespace korva::testing {
namespace {

// What a screen reader says a widget is called. Qt names a combo box on this desktop after its
// value; the box is read by the labels it is labelled by.
QString ReadName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr)
        return {};
    if (qobject_cast<QComboBox*>(widget) != nullptr) {
        QStringList labels;
        for (const auto& [label, relation] : face->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        return labels.join(u' ');
    }
    return face->text(QAccessible::Name);
}

// A name that reads naturally: not empty, no line break, no keyboard mark.
bool ReadsNaturally(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(u'\n') && !name.contains(u'&');
}

struct FocusableControls {
    int count = 0;
    QStringList badlyNamed; // "class objectName: name as read"
    QStringList names;
};

// Walks every widget of `window` that is shown and can take the keyboard focus.
FocusableControls Focusable(QWidget* window) {
    FocusableControls found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The edit inside a combo box is read as the box.
        if (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr)
            continue;
        if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        ++found.count;
        const QString name = ReadName(widget);
        found.names << name;
        if (!ReadsNaturally(name)) {
            found.badlyNamed << QStringLiteral("%1 %2: \"%3\"")
                                    .arg(QString::fromLatin1(widget->metaObject()->className()),
                                         widget->objectName(), name);
        }
    }
    return found;
}

QString Described(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// The name of cell (row, column) of a grid, and of its row and column headers, as read.
struct CellReading {
    QString name, rowHeader, columnHeader, description;
};
CellReading ReadCell(QWidget* grid, int row, int column) {
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(grid)->tableInterface();
    if (table == nullptr)
        return {};
    QAccessibleInterface* cell = table->cellAt(row, column);
    if (cell == nullptr || cell->tableCellInterface() == nullptr)
        return {};
    QAccessibleTableCellInterface* tableCell = cell->tableCellInterface();
    // Qt makes the header cells anew for each call and leaves them to the caller.
    const auto first = [](const QList<QAccessibleInterface*>& headers) {
        const QString name =
            headers.isEmpty() ? QStringLiteral("<none>") : headers.first()->text(QAccessible::Name);
        for (QAccessibleInterface* header : headers) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
        }
        return name;
    };
    return {cell->text(QAccessible::Name), first(tableCell->rowHeaderCells()),
            first(tableCell->columnHeaderCells()), cell->text(QAccessible::Description)};
}

class AccessibilityTest : public MainWindowFixture {
protected:
    // Scenarios 1 and 2 of the initial content (which the main window's first showing clears),
    // run on fixed seeds.
    void RunScenarios() {
        workspace.scenarios() = CreateScenarioTable(workspace.scenarios().formatSettings());
        test::RunOnFixedSeeds(workspace, prompts, {1, 2}, 1000);
        prompts.messages.clear();
    }
};

TEST_F(AccessibilityTest, EveryControlTheKeyboardReachesInEveryWindowIsNamedAsItReads) {
    start();
    // The windows that show runs are read after runs; before them some have nothing to show.
    RunScenarios();
    TInputForm input(workspace, prompts);
    TRationForm rations(workspace, prompts);
    TChartForm analysis(workspace, prompts);
    analysis.Refresh();
    RiskDriversWindow drivers(workspace, prompts);
    ASSERT_TRUE(drivers.Reload());
    MarketingPlansWindow plans(workspace, prompts);
    ASSERT_TRUE(plans.Reload());
    SimulationOptionsDialog options(*settings, prompts);
    const struct {
        const char* window;
        QWidget* widget;
        int atLeast; // so that a window shown empty does not pass unread
    } windows[] = {
        {"main", form.get(), 10},   {"input", &input, 60},         {"ration", &rations, 90},
        {"analysis", &analysis, 8}, {"drivers", &drivers, 10},     {"plans", &plans, 20},
        {"options", &options, 4},   {"welcome", welcome.get(), 4},
    };
    for (const auto& w : windows) {
        w.widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget)) << w.window;
        const FocusableControls controls = Focusable(w.widget);
        EXPECT_GE(controls.count, w.atLeast) << w.window;
        EXPECT_TRUE(controls.badlyNamed.isEmpty())
            << w.window << ": " << controls.badlyNamed.join(u'\n').toStdString();
        w.widget->hide();
    }
    // The windows worked in for long read as plain windows, by their names and descriptions, not
    // as dialogs whose every free caption a screen reader gathers at each focus change.
    for (QWidget* window : {static_cast<QWidget*>(&input), static_cast<QWidget*>(&analysis),
                            static_cast<QWidget*>(&drivers), static_cast<QWidget*>(&plans)})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window)
            << window->metaObject()->className();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&options)->role(), QAccessible::Dialog);
    // In the input window no two controls read alike.
    const QStringList inputNames = Focusable(&input).names;
    EXPECT_EQ(std::set<QString>(inputNames.begin(), inputNames.end()).size(),
              static_cast<std::size_t>(inputNames.size()));
}

// A reader chooses the voice by the text's attribute runs and reads what they cover: a value, its
// line and its selection are read whole ("350", not "35").
TEST_F(AccessibilityTest, ALineEditReadsItsWholeValue) {
    InstallAccessibleRoles();
    QLineEdit edit(QStringLiteral("350"));
    edit.setAccessibleName(QStringLiteral("Purchase Weight (lb)"));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(reader, nullptr);
    QAccessibleTextInterface* text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset : {0, 1, 2}) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 3) << offset;
    }
    edit.selectAll();
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), "350");
    EXPECT_EQ(text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end), "350");
    EXPECT_EQ(reader->text(QAccessible::Value), "350");
    EXPECT_EQ(reader->text(QAccessible::Name), "Purchase Weight (lb)");
    EXPECT_TRUE(reader->state().editable);
    edit.setReadOnly(true);
    EXPECT_TRUE(reader->state().readOnly);
}

TEST_F(AccessibilityTest, ControlsReadTheirCaptionsWithTheUnitLast) {
    start();
    RunScenarios();
    TInputForm input(workspace, prompts);
    TRationForm rations(workspace, prompts);
    TChartForm analysis(workspace, prompts);
    RiskDriversWindow drivers(workspace, prompts);
    ASSERT_TRUE(drivers.Reload());
    const std::pair<QWidget*, const char*> cases[] = {
        {input.edit("Description"), "Description"},
        {input.edit("InDate"), "Date In (mm/dd/yyyy)"},
        {input.edit("InWt"), "Purchase Weight (lb)"},
        {input.edit("DLBkg"), "Death Loss Background (%)"},
        {input.edit("OutWtPasture"), "End Weight Pasture (lb)"},
        {input.edit("FPriceH"), "Cattle Futures Highest (us$/lb)"},
        {input.edit("BasisL"), "Cattle Basis Weakest ($/lb)"},
        {input.edit("Equity"), "Equity (%)"},
        {input.edit("FinishYardage"), "Yardage Finishing ($/hd/day)"},
        {input.edit("PastureRent"), "Pasture Rent ($/hd/mo)"},
        {input.rationBox(true), "Select Ration Finishing"},
        {input.priceMode()->choiceButton(1), "Canadian Price"},
        {input.closeButton(), "Close"},
        {input.runButton(), "Run Simulation"},
        {form->button("BitBtnPrint"), "Input Summary"},
        {form->grid(), "Scenarios"},
        {rations.edit("Name3"), "Ingredient 3"},
        {rations.edit("Price2"), "Barley Silage, As Fed Price $/Tonne"},
        {rations.edit("A1"), "Barley, Backround 1 (%)"},
        {rations.edit("H2"), "Barley Silage, Finishing 4 (%)"},
        {rations.notes(), "User Notes"},
        {analysis.button("BitBtnPrint"), "Print Scenario Analysis"},
        {analysis.button("BitBtnDrivers"), "Risk Drivers"},
        {analysis.descriptionBox(4), "Scenario 4 Description"},
        {drivers.chanceEdit(), "Chance of a loss (%)"},
        {drivers.button("BitBtnFind"), "Find Prices"},
    };
    for (const auto& [widget, name] : cases) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(ReadName(widget), name);
    }
    const auto* group = drivers.findChild<QGroupBox*>(QStringLiteral("GroupScenario2"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ReadName(drivers.priceTable(2)), group->title() + ", price table");
    EXPECT_EQ(ReadName(drivers.chartPicture(2)), group->title() + ", tornado chart");

    // A hint says more than the name: it is the description, and a shortcut is told with it.
    EXPECT_EQ(Described(input.closeButton()), "Close the current form");
    EXPECT_EQ(Described(form->button("BitBtnOpen")),
              "Open input data from a file. Shortcut: " +
                  QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText));
    // An ingredient's name follows what is typed for it.
    rations.edit("Name2")->setText(QStringLiteral("Oat Silage"));
    EXPECT_EQ(ReadName(rations.edit("DM2")), "Oat Silage, % DM");
}

// A cell is named by its value alone and its headers name its scenario and row: a screen reader
// says them as it arrives ("Scenario 2, Days on Feed Background, 120") and, moving down, reads a
// row's label once rather than with every value.
TEST_F(AccessibilityTest, GridsReadEachCellWithItsScenarioAndItsRow) {
    start();
    RunScenarios();
    const QString days = form->cellText(scenario::DOFBkg, 3);
    ASSERT_FALSE(days.isEmpty());
    struct Case {
        QWidget* grid;
        int row, column;
        QString name, rowHeader, columnHeader;
    };
    TChartForm analysis(workspace, prompts);
    analysis.Refresh();
    const AnalysisTable& table = workspace.analysis();
    ASSERT_FALSE(table.cell(2, 9).empty());
    RiskDriversWindow drivers(workspace, prompts);
    ASSERT_TRUE(drivers.Reload());
    QTableWidget* prices = drivers.priceTable(1);
    const QString price = prices->item(0, 0)->text();
    const Case cases[] = {
        {form->grid(), scenario::DOFBkg, 3, days, "Days on Feed Background", "Scenario 2"},
        {form->grid(), scenario::Description, 6, "blank", "Description", "Scenario 5"},
        {analysis.grid(), 9, 2, QString::fromStdString(table.cell(2, 9)),
         "Expected Profit ($/head sold)", "Scenario 2"},
        {analysis.grid(), AnalysisTable::ProbabilityRow, 1,
         QString::fromStdString(table.cell(1, AnalysisTable::ProbabilityRow)),
         "There is a 10 % chance of ROE below", "Scenario 1"},
        {analysis.grid(), AnalysisTable::LevelRow, 0,
         "ROE level in percent: The chance of ROE below 20 % is", "The chance of ROE below 20 % is",
         ""},
        {prices, 0, 4, prices->item(0, 4)->text(), price, "Mean ROE, lowest tenth"},
    };
    for (const Case& c : cases) {
        const CellReading read = ReadCell(c.grid, c.row, c.column);
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(read.rowHeader, c.rowHeader) << c.name.toStdString();
        EXPECT_EQ(read.columnHeader, c.columnHeader) << c.name.toStdString();
    }
    // The questions say what typing into them does, and so does their editor.
    EXPECT_TRUE(ReadCell(analysis.grid(), AnalysisTable::ProbabilityRow, 0)
                    .description.contains("Type a chance from 0 to 100"));
    analysis.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&analysis));
    analysis.grid()->edit(analysis.model()->index(AnalysisTable::ProbabilityRow, 0));
    auto* editor = analysis.grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ReadName(editor), "Chance in percent: There is a 10 % chance of ROE below");
    // A scenario's heading tells the seed its hint shows the pointer; its values do not repeat it.
    EXPECT_EQ(ReadCell(analysis.grid(), 0, 2).description, analysis.seedHint(2));
    EXPECT_EQ(ReadCell(analysis.grid(), 9, 2).description, "");
}

TEST_F(AccessibilityTest, ChartsSayTheNumbersOfTheTablesBesideThemInWords) {
    RunScenarios();
    TChartForm analysis(workspace, prompts);
    analysis.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&analysis));
    analysis.Refresh();
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(analysis.picture());
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    // The 10 % point against the table's row 13; the 90 % point against the same row asked at 90.
    AnalysisTable& table = workspace.analysis();
    const QString at10 = QString::fromStdString(table.cell(2, AnalysisTable::ProbabilityRow));
    ASSERT_EQ(ApplyQuestionText(table, workspace.results(), AnalysisTable::ProbabilityRow, "90",
                                workspace.formatSettings()),
              QuestionEdit::Applied);
    const QString at90 = QString::fromStdString(table.cell(2, AnalysisTable::ProbabilityRow));
    EXPECT_TRUE(chart->text(QAccessible::Description)
                    .contains("Scenario 2: mean ROE " + QString::fromStdString(table.cell(2, 11)) +
                              "; 10% chance of an ROE below " + at10 + ", 90% chance below " +
                              at90 + "."))
        << chart->text(QAccessible::Description).toStdString();
    EXPECT_FALSE(chart->text(QAccessible::Description).contains("Scenario 3"));
    // Renewed with the chart.
    analysis.ClearClick();
    EXPECT_EQ(chart->text(QAccessible::Description), "No results to show yet.");

    RunScenarios();
    RiskDriversWindow drivers(workspace, prompts);
    ASSERT_TRUE(drivers.Reload());
    drivers.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&drivers));
    QTableWidget* prices = drivers.priceTable(1);
    const QString tornado = Described(drivers.chartPicture(1));
    ASSERT_GT(prices->rowCount(), 2);
    for (int row = 0; row < prices->rowCount(); ++row) {
        EXPECT_TRUE(tornado.contains(prices->item(row, 0)->text() + ": mean ROE " +
                                     prices->item(row, 4)->text() + " in its lowest tenth, " +
                                     prices->item(row, 5)->text() + " in its highest tenth."))
            << tornado.toStdString();
    }

    MarketingPlansWindow plans(workspace, prompts);
    ASSERT_TRUE(plans.Reload());
    plans.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plans));
    const QString lines = Described(plans.chartPicture(2));
    for (const int line : {0, 1, 2}) {
        // Figure 1 is the mean ROE, figure 5 the ROE at the 10 % the analysis window asks about.
        EXPECT_TRUE(lines.contains(": mean ROE " + plans.figureLabel(2, line, 1)->text() +
                                   "; 10% chance of an ROE below " +
                                   plans.figureLabel(2, line, 5)->text() + ","))
            << line << ": " << lines.toStdString();
    }
    EXPECT_EQ(ReadName(plans.figureLabel(2, 0, 1)),
              "Scenario 2 Unhedged run, Mean ROE, " + plans.figureLabel(2, 0, 1)->text());
}

TEST_F(AccessibilityTest, WhatTheMouseDoesTheKeyboardDoes) {
    int summaries = 0;
    MainWindowActions actions;
    actions.showInputWindow = [this] {
        opened.push_back("input " + std::to_string(workspace.scenarios().recNo()));
    };
    actions.printInputSummary = [&summaries] { ++summaries; };
    form->setActions(actions);
    start();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The report button is skipped by Tab: its shortcut prints.
    QTest::keySequence(form.get(), QKeySequence::Print);
    EXPECT_EQ(summaries, 1);

    // Tab reaches the grid, on the current scenario without opening it; Enter opens it.
    workspace.scenarios().setRecNo(3);
    form->button("BitBtn4")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->grid());
    EXPECT_TRUE(opened.empty());
    QTest::keyClick(form->grid(), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<std::string>{"input 3"});
    // The menu key's menu acts on the current cell's scenario.
    QTest::keyClick(form->grid(), Qt::Key_Right);
    const QModelIndex current = form->grid()->currentIndex();
    const QPoint at = form->grid()->visualRect(current).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, form->grid()->mapToGlobal(at));
    QMenu* menu = form->gridMenu();
    // It opens on its first item, which a screen reader reads (a menu with none current is
    // silent) and the arrows start from.
    QString startsOn = QStringLiteral("<none>");
    QTimer::singleShot(50, menu, [menu, &startsOn] {
        if (menu->activeAction() != nullptr)
            startsOn = menu->activeAction()->text();
        menu->close();
    });
    QApplication::sendEvent(form->grid(), &menuKey);
    EXPECT_EQ(form->grid()->pressedColumn(), current.column());
    EXPECT_EQ(startsOn, "Copy from Scenario #");
    // Its items are read with what they do, not by their bare numbers.
    QAccessibleInterface* menuItems = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(menuItems, nullptr);
    QStringList itemNames;
    for (int i = 0; i < menuItems->childCount(); ++i) {
        QAccessibleInterface* submenu = menuItems->child(i)->child(0);
        ASSERT_NE(submenu, nullptr);
        itemNames << submenu->child(0)->text(QAccessible::Name)
                  << submenu->child(5)->text(QAccessible::Name);
    }
    EXPECT_EQ(itemNames.join(u'|'),
              "Copy from Scenario 1|Copy from Scenario 6|Clear Scenario 1|Clear Scenario 6");

    // The ration window's names of ingredients 2 .. 8 are reached by Tab, its report by its key.
    TRationForm rations(workspace, prompts);
    rations.show();
    QApplication::setActiveWindow(&rations);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rations));
    rations.edit("Name1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rations.edit("Name1"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rations.edit("Name2"));
    QSignalSpy rationReport(&rations, &TRationForm::rationSummaryRequested);
    QTest::keySequence(&rations, QKeySequence::Print);
    EXPECT_EQ(rationReport.count(), 1);
    rations.hide();

    // The input window's run and links follow its fields and buttons; a link opens from the
    // keyboard and from a screen reader's press.
    TInputForm input(workspace, prompts);
    QStringList visited;
    for (int i = 0; i < 3; ++i)
        input.exchangeLink(i)->setOpener([&visited](const QUrl& url) {
            visited << url.toString();
            return true;
        });
    input.show();
    QApplication::setActiveWindow(&input);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&input));
    input.userGuideButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(input.userGuideButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), input.runButton());
    QTest::keyClick(input.runButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), input.exchangeLink(0));
    EXPECT_TRUE(input.exchangeLink(0)->isHighlighted()); // where the focus is shows
    QTest::keyClick(input.exchangeLink(0), Qt::Key_Return);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(input.exchangeLink(2));
    EXPECT_EQ(link->role(), QAccessible::Link);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(visited.size(), 2);
    EXPECT_TRUE(visited[0].contains("ProductSymbol=LC"));
    EXPECT_TRUE(visited[1].contains("ProductSymbol=CD"));
    input.hide();

    // The seed hint the pointer shows over a scenario's column shows on its heading for the
    // keyboard too.
    RunScenarios();
    TChartForm analysis(workspace, prompts);
    analysis.show();
    QApplication::setActiveWindow(&analysis);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&analysis));
    analysis.grid()->setFocus(Qt::TabFocusReason);
    analysis.grid()->setCurrentIndex(analysis.model()->index(1, 2));
    QTest::keyClick(analysis.grid(), Qt::Key_Up);
    ASSERT_FALSE(analysis.seedHint(2).isEmpty());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), analysis.seedHint(2));
    QToolTip::hideText();
    analysis.hide();

    // The welcome window's links are links a screen reader can press.
    auto* guide = welcome->findChild<LinkLabel*>();
    ASSERT_NE(guide, nullptr);
    QSignalSpy clicked(guide, &LinkLabel::clicked);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(guide);
    EXPECT_EQ(face->role(), QAccessible::Link);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
} // namespace korva::testing
