// The main window: the start with six empty scenarios, the grid, opening the input and ration
// windows, the copy and clear menu, opening and saving data files, and the save question.

#include "app/desktop/pictures.h"
#include "app/run_all.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "evaluation/run_simulation.h"
#include "main_window_fixture.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace korva::testing {
namespace {

using MainWindowTest = MainWindowFixture;

// Fills a scenario with a few inputs and results, posted.
void FillScenario(RecordSet& scenarios, int n, const std::string& description, double weight) {
    scenarios.setRecNo(n);
    scenarios.field(scenario::Description).setString(description);
    scenarios.field(scenario::InDate).setDate(732453); // 22 May 2006
    scenarios.field(scenario::InWt).setDouble(weight);
    scenarios.field(scenario::InPrice).setDouble(1.31);
    scenarios.field(scenario::DOFBkg).setInteger(200);
    scenarios.field(scenario::CanadianPrice).setString("1");
    scenarios.field(scenario::ROE).setDouble(12.5);
    scenarios.post();
}

// Opens the grid's menu at a cell as a right click does and runs `choose` while it is up.
void WithGridMenu(TForm1& form, QPoint at, const std::function<void(QMenu&)>& choose) {
    QWidget* viewport = form.grid()->viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(SpinUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        choose(*menu);
        ran = true;
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(ran);
}

QAction* SubmenuItem(QMenu& menu, const QString& submenu, const QString& item) {
    for (QAction* action : menu.actions()) {
        if (action->text() == submenu && action->menu() != nullptr) {
            for (QAction* entry : action->menu()->actions())
                if (entry->text() == item)
                    return entry;
        }
    }
    return nullptr;
}

QAction* SubmenuAction(QMenu& menu, const QString& submenu) {
    for (QAction* action : menu.actions())
        if (action->text() == submenu)
            return action;
    return nullptr;
}

TEST_F(MainWindowTest, StartsWithSixEmptyScenariosAfterCopyingTheDescriptions) {
    EXPECT_EQ(form->windowTitle().toStdString(), kMainCaption);
    start();

    for (int column = 2; column < 8; ++column) {
        EXPECT_EQ(form->cellText(0, column), QString::number(column - 1));
        for (int row = 1; row < grid::Rows; ++row)
            EXPECT_EQ(form->cellText(row, column), QString()) << "row " << row << " col " << column;
    }
    for (int n = 1; n <= kScenarioCount; ++n) {
        EXPECT_EQ(workspace.scenarios().fieldAt(n, scenario::CanadianPrice).asString(), "1");
        EXPECT_EQ(workspace.scenarios().fieldAt(n, scenario::SNum).asInteger(), n);
    }
    // The description boxes were filled at the first showing, before the scenarios were cleared.
    EXPECT_EQ(workspace.analysis().descriptions[1], "Scenario 1");
    EXPECT_EQ(workspace.analysis().descriptions[4], "Scenario 4");
    EXPECT_EQ(workspace.analysis().descriptions[5], "");
    EXPECT_EQ(analysisChanges, 1);

    // Captions of the heading columns.
    EXPECT_EQ(form->cellText(0, 1), "Scenario #");
    EXPECT_EQ(form->cellText(5, 0), "Days on Feed");
    EXPECT_EQ(form->cellText(26, 0), "(us$/lb)");
    EXPECT_EQ(form->cellText(36, 1), "Lowest");

    // A later activation clears nothing.
    FillScenario(workspace.scenarios(), 2, "Kept", 400);
    form->FormActivate();
    EXPECT_EQ(form->cellText(1, 3), "Kept");
}

TEST_F(MainWindowTest, GridSizesFollowThePanel) {
    start();
    EXPECT_EQ(form->size(), QSize(792, 613));
    // Panel 624 x 613, title band 30: rows (613 - 30) div 37 - 1, columns (624 - 190) div 6 - 4.
    for (int row = 0; row < grid::Rows; ++row)
        EXPECT_EQ(form->grid()->rowSize(row), 14) << row;
    EXPECT_EQ(form->grid()->columnSize(0), 100);
    EXPECT_EQ(form->grid()->columnSize(1), 90);
    for (int column = 2; column < grid::Columns; ++column)
        EXPECT_EQ(form->grid()->columnSize(column), 68) << column;
    // Everything is visible without scrolling.
    const QModelIndex last = form->grid()->model()->index(grid::Rows - 1, grid::Columns - 1);
    EXPECT_TRUE(form->grid()->viewport()->rect().contains(form->grid()->visualRect(last)));
}

TEST_F(MainWindowTest, HighlightedRowsAndRightAlignedValues) {
    start();
    FillScenario(workspace.scenarios(), 2, "Lot", 350);
    form->grid()->repaintCells();
    const QImage image = form->grid()->viewport()->grab().toImage();
    auto cell = [&](int row, int column) {
        return form->grid()->visualRect(form->grid()->model()->index(row, column));
    };
    auto colourNear = [&](int row, int column) {
        const QRect r = cell(row, column);
        return QColor(image.pixel(r.left() + 2, r.bottom() - 1));
    };
    EXPECT_EQ(colourNear(2, 0), QColor(0, 255, 255)); // aqua heading
    EXPECT_EQ(colourNear(33, 1), QColor(0, 255, 255));
    EXPECT_EQ(colourNear(2, 4), QColor(185, 209, 234)); // light-blue scenario cell
    EXPECT_EQ(colourNear(27, 7), QColor(185, 209, 234));
    EXPECT_NE(colourNear(5, 4), QColor(185, 209, 234)); // not highlighted
    EXPECT_NE(colourNear(5, 0), QColor(0, 255, 255));

    // Row 3 (purchase weight "350") of scenario 2 ends 10 pixels before the cell's right edge.
    const QRect weight = cell(3, 3);
    const QColor background(image.pixel(weight.left() + 1, weight.bottom() - 1));
    int rightmostInk = -1;
    for (int x = weight.left(); x <= weight.right(); ++x)
        for (int y = weight.top(); y <= weight.bottom(); ++y)
            if (QColor(image.pixel(x, y)) != background)
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_EQ(form->cellText(3, 3), "350");
    EXPECT_GE(rightmostInk, weight.left() + weight.width() - 10 - 3);
    EXPECT_LT(rightmostInk, weight.left() + weight.width() - 10);
}

TEST(ScenarioGridDelegateTest, TextPlacement) {
    const QRect cell(100, 0, 68, 14);
    struct Case {
        int row, column, textWidth, left;
    } cases[] = {
        {5, 0, 40, 100 + 14}, // group caption: centred
        {5, 1, 40, 103},      // item caption: 3 pixels in
        {0, 2, 8, 100 + 30},  // scenario number: centred
        {2, 4, 60, 100 + 4},  // date row: centred
        {1, 4, 90, 100},      // a description wider than the cell starts at its left edge
        {3, 4, 20, 168 - 30}, // from row 3: ends 10 pixels before the right edge
        {3, 4, 64, 100},      // never starts left of the cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScenarioGridDelegate::TextLeft(c.row, c.column, cell, c.textWidth), c.left)
            << c.row << "," << c.column;
}

TEST_F(MainWindowTest, ClickOpensTheRationWindowFirstForScenario1WithoutPurchaseDate) {
    start();
    clickCell(3, 2); // scenario 1, no purchase date
    EXPECT_EQ(opened, (std::vector<std::string>{"ration", "input 1"}));

    opened.clear();
    clickCell(5, 3); // scenario 2: only the input window
    EXPECT_EQ(opened, (std::vector<std::string>{"input 2"}));

    opened.clear();
    FillScenario(workspace.scenarios(), 1, "Dated", 350);
    clickCell(1, 2);
    EXPECT_EQ(opened, (std::vector<std::string>{"input 1"}));

    // Heading cells do nothing.
    opened.clear();
    clickCell(0, 4);
    clickCell(7, 0);
    clickCell(7, 1);
    EXPECT_TRUE(opened.empty());

    // The arrow keys browse the cells without opening anything; Enter or Space opens the
    // scenario of the current cell.
    QTest::keyClick(form->grid(), Qt::Key_Right);
    QTest::keyClick(form->grid(), Qt::Key_Down);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(form->grid()->currentIndex().column(), 3);
    QTest::keyClick(form->grid(), Qt::Key_Space);
    EXPECT_EQ(opened, (std::vector<std::string>{"input 2"}));
    QTest::keyClick(form->grid(), Qt::Key_Right);
    QTest::keyClick(form->grid(), Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<std::string>{"input 2", "input 3"}));
}

TEST_F(MainWindowTest, CopyAndClearFromTheGridMenu) {
    start();
    FillScenario(workspace.scenarios(), 2, "Source", 450);
    FillScenario(workspace.scenarios(), 4, "Target", 300);
    // A scenario's plans go with it: the target's own are replaced by the source's.
    const MarketingPlan sourceHedge{PlanKind::Hedge, 80, 1.12, 0.005};
    workspace.plans().set(2, sourceHedge);
    workspace.plans().set(4, {PlanKind::Put, 30, 0.9, 0.01});

    // Right-click scenario 4's column, "Copy from Scenario #" -> "2".
    WithGridMenu(*form, cellCentre(10, 5), [](QMenu& menu) {
        EXPECT_TRUE(SubmenuAction(menu, "Copy from Scenario #")->isEnabled());
        SubmenuItem(menu, "Copy from Scenario #", "2")->trigger();
    });
    const RecordSet& scenarios = workspace.scenarios();
    EXPECT_EQ(scenarios.fieldAt(4, scenario::SNum).asInteger(), 4);
    EXPECT_EQ(scenarios.fieldAt(4, scenario::Description).asString(), "Source");
    EXPECT_EQ(scenarios.fieldAt(4, scenario::InWt).asDouble(), 450);
    EXPECT_EQ(scenarios.fieldAt(4, scenario::ROE).asDouble(), 12.5); // results too
    EXPECT_EQ(form->cellText(1, 5), "Source");
    EXPECT_EQ(form->cellText(0, 5), "4");
    ASSERT_NE(workspace.plans().find(4, PlanKind::Hedge), nullptr);
    EXPECT_EQ(*workspace.plans().find(4, PlanKind::Hedge), sourceHedge);
    EXPECT_EQ(workspace.plans().find(4, PlanKind::Put), nullptr);

    // "Clear Scenario #" -> "2" clears scenario 2, whatever column was pressed.
    WithGridMenu(*form, cellCentre(10, 5),
                 [](QMenu& menu) { SubmenuItem(menu, "Clear Scenario #", "2")->trigger(); });
    EXPECT_TRUE(scenarios.fieldAt(2, scenario::Description).isNull());
    EXPECT_EQ(scenarios.fieldAt(2, scenario::CanadianPrice).asString(), "1"); // futures mode
    EXPECT_EQ(scenarios.fieldAt(2, scenario::SNum).asInteger(), 2);
    EXPECT_EQ(scenarios.fieldAt(4, scenario::Description).asString(), "Source");
    EXPECT_EQ(form->cellText(1, 3), "");
    // A cleared scenario keeps no plan naming its old prices; the copy keeps its own.
    EXPECT_EQ(workspace.plans().find(2, PlanKind::Hedge), nullptr);
    EXPECT_NE(workspace.plans().find(4, PlanKind::Hedge), nullptr);

    // A press on a heading column offers no copy.
    WithGridMenu(*form, cellCentre(10, 1), [](QMenu& menu) {
        EXPECT_FALSE(SubmenuAction(menu, "Copy from Scenario #")->isEnabled());
        EXPECT_TRUE(SubmenuAction(menu, "Clear Scenario #")->isEnabled());
    });
    form->CopyFromScenario(4); // even when asked, nothing is written
    EXPECT_TRUE(scenarios.fieldAt(2, scenario::Description).isNull());
}

TEST_F(MainWindowTest, SaveAndOpenRoundTrip) {
    start();
    FillScenario(workspace.scenarios(), 3, "Round trip", 512.5);
    workspace.rations().field("Name2").setString("Oat Silage");
    workspace.rations().post();

    // Saving under another extension writes "<name>.krv", and the caption names the file.
    dialogs.saveAnswer = folder.filePath("herd.dat");
    EXPECT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    const QString saved = folder.filePath("herd.krv");
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(dialogs.presets.value(0), folder.filePath("korva.krv"));
    EXPECT_EQ(form->windowTitle().toStdString(), ScenarioFileCaption(saved.toStdString()));

    // Change everything, then open the file again.
    ClearAllScenarios(workspace.scenarios());
    workspace.rations().field("Name2").setString("Changed");
    workspace.rations().post();
    workspace.analysis().descriptions[1] = "Old run";
    const int changesBefore = analysisChanges;
    dialogs.openAnswer = folder.filePath("herd"); // a name without extension gets ".krv"
    prompts.answer = Answer::No;                  // the changes are not to be saved
    form->BitBtnOpenClick();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Do you want to save the input data?");
    prompts.messages.clear();

    EXPECT_EQ(dialogs.presets.value(1), saved);
    EXPECT_EQ(workspace.scenarios().fieldAt(3, scenario::Description).asString(), "Round trip");
    EXPECT_EQ(workspace.scenarios().fieldAt(3, scenario::InWt).asDouble(), 512.5);
    EXPECT_TRUE(workspace.scenarios().fieldAt(5, scenario::InWt).isNull());
    EXPECT_EQ(workspace.rations().field("Name2").asString(), "Oat Silage");
    EXPECT_EQ(form->cellText(3, 4), "513");
    EXPECT_EQ(workspace.analysis().descriptions[1], ""); // the analysis was cleared first
    EXPECT_EQ(analysisChanges, changesBefore + 1);
    EXPECT_TRUE(prompts.messages.empty());

    // Cancelled dialogs change nothing.
    dialogs.openAnswer.clear();
    dialogs.saveAnswer.clear();
    workspace.analysis().descriptions[1] = "Kept";
    form->BitBtnOpenClick();
    EXPECT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Cancelled);
    EXPECT_EQ(workspace.analysis().descriptions[1], "Kept");
    EXPECT_EQ(form->riskData().FileName, saved.toStdString());
}

// The plans typed in the Marketing Plans window live in the workspace; Save writes them with the
// tables, Open replaces every one of them (with none where the file has none).
TEST_F(MainWindowTest, PlansAreSavedWithTheTablesAndReplacedByOpen) {
    start();
    const MarketingPlan hedge{PlanKind::Hedge, 80, 1.12, 0.005};
    FillScenario(workspace.scenarios(), 1, "Hedged", 350);
    workspace.plans().set(1, hedge);
    dialogs.saveAnswer = folder.filePath("hedged.krv");
    ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    QFile saved(folder.filePath("hedged.krv"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const ScenarioFileContent content = ReadScenarioFile(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()));
    ASSERT_NE(content.plans.find(1, PlanKind::Hedge), nullptr);
    EXPECT_EQ(*content.plans.find(1, PlanKind::Hedge), hedge);

    // Another file, without plans: none of this file's plans stay.
    dialogs.saveAnswer = folder.filePath("plain.krv");
    workspace.plans().clear();
    ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    dialogs.openAnswer = folder.filePath("hedged.krv");
    form->BitBtnOpenClick();
    ASSERT_NE(workspace.plans().find(1, PlanKind::Hedge), nullptr);
    EXPECT_EQ(*workspace.plans().find(1, PlanKind::Hedge), hedge);
    EXPECT_FALSE(form->hasUnsavedChanges());
    workspace.plans().set(2, {PlanKind::Put, 40, 1.0, 0.03});
    EXPECT_TRUE(form->hasUnsavedChanges()); // a plan changed counts for the close question
    prompts.answer = Answer::No;
    dialogs.openAnswer = folder.filePath("plain.krv");
    form->BitBtnOpenClick();
    EXPECT_TRUE(workspace.plans().empty());
    EXPECT_TRUE(prompts.messages.size() == 1u && prompts.messages[0].title == "Confirm");
}

TEST_F(MainWindowTest, OpeningAFileThatIsNotADataFileChangesNothing) {
    start();
    FillScenario(workspace.scenarios(), 1, "Mine", 350);
    const QString caption = form->windowTitle();
    QFile junk(folder.filePath("junk.krv"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(300, 'x'));
    junk.close();

    dialogs.openAnswer = junk.fileName();
    prompts.answer = Answer::No; // to the question whether to save "Mine" first
    form->BitBtnOpenClick();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "Error");
    EXPECT_EQ(prompts.messages[1].text, "Invalid Data File");
    EXPECT_EQ(workspace.scenarios().fieldAt(1, scenario::Description).asString(), "Mine");
    EXPECT_EQ(form->windowTitle(), caption);

    // A name that does not exist: nothing happens, but it is the new preset.
    dialogs.openAnswer = folder.filePath("nowhere.krv");
    form->BitBtnOpenClick();
    EXPECT_EQ(prompts.messages.size(), 3u); // only the question
    EXPECT_EQ(form->riskData().FileName, folder.filePath("nowhere.krv").toStdString());
}

TEST_F(MainWindowTest, TheCloseQuestionsAnswersKeepUnsavedEditsUnlessTheyAreSavedOrDropped) {
    struct Case {
        const char* name;
        Answer answer;
        const char* saveAs; // what the save dialog answers; "" cancels it
        bool closes;
        bool saved;
    } cases[] = {
        {"yes, save dialog cancelled", Answer::Yes, "", false, false},
        {"yes, saved", Answer::Yes, "closing.krv", true, true},
        {"no", Answer::No, "closing.krv", true, false},
        {"cancel", Answer::Cancel, "closing.krv", false, false},
        {"yes, the file cannot be written", Answer::Yes, "missing-folder/closing.krv", false,
         false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.filePath("closing.krv"));
        FillScenario(workspace.scenarios(), 2, c.name, 400);
        prompts.messages.clear();
        prompts.answer = c.answer;
        dialogs.saveAnswer = *c.saveAs ? folder.filePath(c.saveAs) : QString();
        form->show();
        QSignalSpy ended(form.get(), &TForm1::closed);

        EXPECT_EQ(form->close(), c.closes);
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(ended.count(), c.closes ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(folder.filePath("closing.krv")), c.saved);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages[0].title, "Confirm");
        EXPECT_EQ(prompts.messages[0].text, "Do you want to save the input data?");
        // The edits are all still there.
        EXPECT_EQ(workspace.scenarios().fieldAt(2, scenario::Description).asString(), c.name);
        EXPECT_EQ(form->cellText(1, 3).toStdString(), c.name);
    }
}

TEST_F(MainWindowTest, NothingChangedSinceTheLastOpenOrSaveClosesWithoutAsking) {
    start();
    // Right after the start.
    EXPECT_FALSE(form->hasUnsavedChanges());
    QSignalSpy ended(form.get(), &TForm1::closed);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(prompts.messages.empty());

    // Right after a save, and after an open.
    form->show();
    FillScenario(workspace.scenarios(), 1, "Saved", 300);
    dialogs.saveAnswer = folder.filePath("kept.krv");
    ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    EXPECT_TRUE(form->close());
    form->show();
    dialogs.openAnswer = folder.filePath("kept.krv");
    form->BitBtnOpenClick();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ended.count(), 3);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainWindowTest, EveryKindOfChangeCountsAsUnsaved) {
    start();
    const QString file = folder.filePath("base.krv");
    dialogs.saveAnswer = file;
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a field", [&] { FillScenario(workspace.scenarios(), 4, "Typed", 350); }},
        {"an edit not yet posted",
         [&] {
             workspace.scenarios().setRecNo(5);
             workspace.scenarios().field(scenario::InWt).setDouble(420);
         }},
        {"a ration", [&] { workspace.rations().field("Name2").setString("Oat Silage"); }},
        {"a copy",
         [&] {
             clickCell(0, 6); // records the column of scenario 5
             form->CopyFromScenario(1);
         }},
        {"a clear", [&] { form->ClearScenarioItem(1); }},
        {"a plan",
         [&] {
             workspace.plans().set(2, {PlanKind::Hedge, 80, 1.12, 0.005});
         }},
        {"a run result",
         [&] {
             workspace.scenarios().setRecNo(3);
             workspace.scenarios().field(scenario::ROE).setDouble(7.25);
             workspace.scenarios().post();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillScenario(workspace.scenarios(), 1, c.name, 300);
        ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
        ASSERT_FALSE(form->hasUnsavedChanges());
        c.change();
        EXPECT_TRUE(form->hasUnsavedChanges());
    }
}

TEST_F(MainWindowTest, OpenWithUnsavedChangesAsksFirst) {
    start();
    FillScenario(workspace.scenarios(), 1, "On disk", 300);
    dialogs.saveAnswer = folder.filePath("disk.krv");
    ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    dialogs.openAnswer = folder.filePath("disk.krv");
    const auto askedToOpen = [&] { return dialogs.opens > 0; };

    // Cancel: no dialog, everything as it was.
    FillScenario(workspace.scenarios(), 1, "Unsaved", 300);
    workspace.analysis().descriptions[1] = "Kept";
    prompts.messages.clear();
    prompts.answers = {Answer::Cancel};
    form->BitBtnOpenClick();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Confirm");
    EXPECT_EQ(prompts.messages[0].text, "Do you want to save the input data?");
    EXPECT_FALSE(askedToOpen());
    EXPECT_EQ(workspace.scenarios().fieldAt(1, scenario::Description).asString(), "Unsaved");
    EXPECT_EQ(workspace.analysis().descriptions[1], "Kept");

    // Yes, but the save dialog is cancelled: still nothing opened.
    prompts.answers = {Answer::Yes};
    dialogs.saveAnswer.clear();
    form->BitBtnOpenClick();
    EXPECT_FALSE(askedToOpen());
    EXPECT_EQ(workspace.scenarios().fieldAt(1, scenario::Description).asString(), "Unsaved");

    // No: the file is opened over the edits.
    prompts.answers = {Answer::No};
    form->BitBtnOpenClick();
    EXPECT_TRUE(askedToOpen());
    EXPECT_EQ(workspace.scenarios().fieldAt(1, scenario::Description).asString(), "On disk");
}

TEST_F(MainWindowTest, SaveConfirmsBeforeReplacingAnotherExistingFile) {
    start();
    const QString other = folder.filePath("other.krv");
    QFile precious(other);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("the only copy");
    precious.close();
    const auto otherContent = [&] {
        QFile f(other);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The dialog is answered without the extension: the question is about the real file.
    dialogs.saveAnswer = folder.filePath("other");
    prompts.answers = {Answer::No};
    EXPECT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Cancelled);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Confirm");
    EXPECT_EQ(prompts.messages[0].text,
              "\"" + other.toStdString() + "\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(otherContent(), "the only copy");

    prompts.answers = {Answer::Yes};
    EXPECT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    EXPECT_NE(otherContent(), "the only copy");

    // Saving again over the file that is now the current one asks nothing.
    prompts.messages.clear();
    EXPECT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainWindowTest, AFileThatFailedToOpenIsNotTheSavePreset) {
    start();
    dialogs.saveAnswer = folder.filePath("good.krv");
    ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    QFile damaged(folder.filePath("damaged.krv"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\x62\x65\x2B\x01", 4) + QByteArray(300, '\x7f'));
    damaged.close();

    dialogs.openAnswer = damaged.fileName();
    form->BitBtnOpenClick();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");

    dialogs.presets.clear();
    dialogs.saveAnswer.clear();
    form->BitBtnSaveClick();
    EXPECT_EQ(dialogs.presets.value(0), folder.filePath("good.krv"));
}

TEST_F(MainWindowTest, DialogsStartInAFolderOfTheUsers) {
    start();
    // The current file's folder is gone: the last folder used is proposed instead.
    QTemporaryDir lastUsed;
    ASSERT_TRUE(settings->setLastDataFolder(lastUsed.path()));
    form->riskData().FileName = folder.filePath("gone/herd.krv").toStdString();
    dialogs.openAnswer.clear();
    form->BitBtnOpenClick();
    // Before a file was opened or saved, Open proposes no name (a hasty Return would open a file
    // nobody chose); Save proposes the name.
    EXPECT_EQ(dialogs.presets.value(0), QDir(lastUsed.path()).path() + u'/');
    dialogs.saveAnswer.clear();
    form->BitBtnSaveClick();
    EXPECT_EQ(dialogs.presets.value(1), QDir(lastUsed.path()).filePath("herd.krv"));

    // A successful save remembers its folder, and Open proposes the file open now.
    QTemporaryDir elsewhere;
    dialogs.saveAnswer = QDir(elsewhere.path()).filePath("saved.krv");
    ASSERT_EQ(form->BitBtnSaveClick(), TForm1::SaveResult::Saved);
    EXPECT_EQ(settings->lastDataFolder(), elsewhere.path());
    form->BitBtnOpenClick();
    EXPECT_EQ(dialogs.presets.value(3), QDir(elsewhere.path()).filePath("saved.krv"));
}

// The logos are read as copies made at the sizes they are shown; what the window shows must be
// the full pictures scaled as the window scaled them before, pixel for pixel.
TEST_F(MainWindowTest, LogosShowTheFullPicturesScaledSmoothly) {
    start();
    const auto shown = [this](QSize size) -> QImage {
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            if (label->size() == size && !label->pixmap().isNull())
                return label->pixmap()
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        return {};
    };
    const auto scaled = [](const char* name, QSize size, Qt::AspectRatioMode mode) {
        return ProgramPicture(name)
            .scaled(size, mode, Qt::SmoothTransformation)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QSize korvaSize = picture::ProgramLogoInWindow.size;
    const QSize makerSize = picture::MakerLogoInWindow.size;
    const QImage korva = shown(korvaSize);
    const QImage maker = shown(makerSize);
    ASSERT_FALSE(korva.isNull());
    ASSERT_FALSE(maker.isNull());
    EXPECT_TRUE(korva == scaled(picture::ProgramLogo, korvaSize, Qt::IgnoreAspectRatio));
    EXPECT_TRUE(maker == scaled(picture::MakerLogo, makerSize, Qt::KeepAspectRatio));
}

TEST_F(MainWindowTest, ButtonsAndHints) {
    start();
    const QColor navy(0, 0, 128), green(0, 128, 0), teal(0, 128, 128), purple(128, 0, 128);
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
        bool tabStop;
        QColor colour;
        bool bold;
        int points;
    } cases[] = {
        // The buttons Tab skips name their keys in their hints.
        {"BitBtnOpen", "Open", "Open input data from a file. (Ctrl+O)", false, navy, false, 8},
        {"BitBtnSave", "Save", "Save the input data to a file. (Ctrl+S)", false, navy, false, 8},
        {"BitBtn2", "Ration Table", "", true, green, false, 8},
        {"BitBtnPrint", "Input\nSummary",
         "Print Input Summary Report for current scenario (Ctrl+P)", false, navy, false, 8},
        {"BitBtn1", "Scenario\nAnalysis", "", true, navy, true, 8},
        {"BitBtnRunAll", "Run &All", "Simulate every scenario that has a purchase date", true,
         green, true, 8},
        {"BitBtnOptions", "Simulation\nOptions",
         "Same random numbers for every scenario, and the seed", true, navy, false, 8},
        {"BitBtn3", "Welcome", "", true, teal, true, 10},
        {"BitBtn4", "User Guide", "", true, purple, true, 8},
    };
    for (const Case& c : cases) {
        QPushButton* button = form->button(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_TRUE(button->isVisible()) << c.name;
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->toolTip(), c.hint);
        EXPECT_EQ(bool(button->focusPolicy() & Qt::TabFocus), c.tabStop) << c.name;
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), c.colour) << c.name;
        EXPECT_EQ(button->font().bold(), c.bold) << c.name;
        EXPECT_EQ(button->font().pointSize(), c.points) << c.name;
        // The caption and its picture fit the button.
        int textWidth = 0;
        for (const QString& line : button->text().split('\n'))
            textWidth = std::max(textWidth, button->fontMetrics().horizontalAdvance(line));
        EXPECT_LE(textWidth + button->iconSize().width() + 16, button->width()) << c.name;
        EXPECT_LE(button->text().count('\n') + 1, button->height() / button->fontMetrics().height())
            << c.name;
    }
    EXPECT_FALSE(form->button("Button1")->isVisible());
    EXPECT_FALSE(form->button("BitBtn5")->isVisible());
    // The grid is reached by Tab after the buttons, so the keyboard can open a scenario.
    EXPECT_TRUE(form->grid()->focusPolicy() & Qt::TabFocus);

    QTest::mouseClick(form->button("BitBtn2"), Qt::LeftButton);
    QTest::mouseClick(form->button("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"ration", "analysis"}));

    // The hidden "Clear" empties every scenario into futures mode.
    FillScenario(workspace.scenarios(), 2, "Gone", 300);
    form->button("BitBtn5")->click();
    EXPECT_TRUE(workspace.scenarios().fieldAt(2, scenario::Description).isNull());

    // Without a user guide beside the program: the warning.
    QTest::mouseClick(form->button("BitBtn4"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning!");
}

} // namespace
} // namespace korva::testing

namespace korva::testing {
namespace {

using RunAllTest = MainWindowFixture;

TEST(RunAllReportTest, EachScenarioSaysEachThingOnceAndARefusalSaysWhy) {
    const struct Case {
        const char* name;
        std::vector<int> scenarios;
        std::vector<std::vector<std::string>> messages;
        std::vector<bool> ran;
        std::string report;
    } cases[] = {
        {"nothing to say", {1, 2}, {{}, {}}, {true, true}, ""},
        {"a warning repeated by the run is said once",
         {3},
         {{"Break even is out of range", "Break even is out of range"}},
         {true},
         "Scenario 3: Break even is out of range"},
        {"the refusal comes last and says the scenario did not run",
         {1, 4},
         {{}, {"Out Weight less than 1,000 lbs", "Blank value: Basis Low"}},
         {true, false},
         "Scenario 4: Out Weight less than 1,000 lbs\n"
         "Scenario 4 was not simulated: Blank value: Basis Low"},
        {"a refusal without a message is still named",
         {2, 5},
         {{"Out Weight less than 1,000 lbs"}, {}},
         {true, false},
         "Scenario 2: Out Weight less than 1,000 lbs\nScenario 5 was not simulated."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunAllReport(c.scenarios, c.messages, c.ran), c.report) << c.name;
}

// The results a run leaves for scenario n: the record's, the slot's and the analysis column's.
void ExpectSameRun(const Workspace& got, const Workspace& want, int n) {
    SCOPED_TRACE("scenario " + std::to_string(n));
    for (const char* field : {"BreakEven", "COG", "Profit", "ROI", "ROE", "SDROE"})
        EXPECT_EQ(got.scenarios().fieldAt(n, field).asDouble(),
                  want.scenarios().fieldAt(n, field).asDouble())
            << field;
    EXPECT_EQ(got.results().slot(n).seed, want.results().slot(n).seed);
    EXPECT_EQ(got.results().slot(n).profileB, want.results().slot(n).profileB);
    EXPECT_EQ(got.results().slot(n).profileA, want.results().slot(n).profileA);
    for (int row = 3; row < AnalysisTable::RowCount; ++row)
        EXPECT_EQ(got.analysis().cell(n, row), want.analysis().cell(n, row)) << "row " << row;
}

// The example scenarios of the initial content (the window is not shown, so its first activation
// does not clear them); scenario 2 loses its purchase date and is not run.
TEST_F(RunAllTest, RunsTheScenariosWithAPurchaseDateAsOneByOneOnTheSameSeed) {
    ASSERT_TRUE(settings->setSeedChoice({true, 777u}));
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(2);
    scenarios.field(scenario::InDate).clear();
    scenarios.post();
    form->riskData().MarkUnmodified();
    MainWindowActions actions;
    actions.showAnalysisAfterRun = [this] { opened.push_back("analysis after run"); };
    form->setActions(actions);
    scenarios.setRecNo(3);

    QTest::mouseClick(form->button("BitBtnRunAll"), Qt::LeftButton);

    // The same scenarios one by one, each from the same seed, in a workspace of their own.
    SteadyClock otherClock;
    Workspace oneByOne(otherClock);
    oneByOne.scenarios().setRecNo(2);
    oneByOne.scenarios().field(scenario::InDate).clear();
    oneByOne.scenarios().post();
    CollectingPrompts otherPrompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    options.seed = 777u;
    for (const int n : {1, 3, 4}) {
        oneByOne.scenarios().setRecNo(n);
        ASSERT_TRUE(RunSimulation(oneByOne, otherPrompts, bar, options)) << n;
        ExpectSameRun(workspace, oneByOne, n);
    }
    EXPECT_EQ(workspace.results().slot(2).iterations, 0);
    EXPECT_FALSE(workspace.analysis().isFilled(2));
    // Each scenario's warnings once, in one message, then the analysis window.
    if (otherPrompts.messages.empty()) {
        EXPECT_TRUE(prompts.messages.empty());
    } else {
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].title, "Warning");
        for (const auto& message : otherPrompts.messages)
            EXPECT_NE(prompts.messages[0].text.find(message.text), std::string::npos)
                << message.text;
    }
    EXPECT_EQ(opened, std::vector<std::string>{"analysis after run"});
    EXPECT_EQ(scenarios.recNo(), 3); // the current scenario stays current
    EXPECT_TRUE(form->hasUnsavedChanges());
    EXPECT_FALSE(prompts.busyNow);
}

TEST_F(RunAllTest, ARefusedScenarioIsNamedAndTheOthersStillRun) {
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(2);
    scenarios.field(scenario::BPriceH).clear();
    scenarios.post();
    MainWindowActions actions;
    actions.showAnalysisAfterRun = [this] { opened.push_back("analysis after run"); };
    form->setActions(actions);

    form->BitBtnRunAllClick();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find(
                  "Scenario 2 was not simulated: Blank value: Barley Price High"),
              std::string::npos)
        << prompts.messages[0].text;
    EXPECT_FALSE(workspace.analysis().isFilled(2));
    for (const int n : {1, 3, 4})
        EXPECT_TRUE(workspace.analysis().isFilled(n)) << n;
    EXPECT_EQ(opened, std::vector<std::string>{"analysis after run"});
}

// While the runs hold the scenarios, a click on another button is refused where the user looks
// (the progress dialog says so) instead of vanishing, and a close is acted on once they end, with
// the save question as always.
TEST_F(RunAllTest, AClickDuringTheRunsIsRefusedAndACloseHappensWhenTheyEnd) {
    MainWindowActions actions;
    actions.showAnalysisWindow = [this] { opened.push_back("analysis"); };
    actions.showAnalysisAfterRun = [this] { opened.push_back("analysis after run"); };
    form->setActions(actions);
    prompts.answer = Answer::No; // do not save
    QSignalSpy ended(form.get(), &TForm1::closed);
    QString told;
    bool shown = false;
    // The first turn of the event loop the runs wait in.
    QTimer::singleShot(0, form.get(), [&] {
        auto* progress = form->findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        QTest::mouseClick(form->button("BitBtn1"), Qt::LeftButton); // "Scenario Analysis"
        told = progress->labelText();
        shown = progress->isVisible();
        form->close();
        EXPECT_EQ(ended.count(), 0); // not yet: the runs hold the scenarios
    });

    form->BitBtnRunAllClick();

    EXPECT_TRUE(told.contains(QStringLiteral("Run All is still running"))) << told.toStdString();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(opened.empty()); // neither the click nor the results window after the close
    for (const int n : {1, 2, 3, 4})
        EXPECT_TRUE(workspace.analysis().isFilled(n)) << n;
    EXPECT_EQ(ended.count(), 1);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back().title, "Confirm");
}

TEST_F(RunAllTest, WithoutAnyPurchaseDateNothingRunsAndTheUserIsTold) {
    start(); // six empty scenarios
    const auto before = WriteScenarioFile(workspace.rations(), workspace.scenarios());
    QTest::mouseClick(form->button("BitBtnRunAll"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    EXPECT_NE(prompts.messages[0].text.find("No scenario has a purchase date"), std::string::npos);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(WriteScenarioFile(workspace.rations(), workspace.scenarios()), before);
    EXPECT_FALSE(form->hasUnsavedChanges());
}

} // namespace
} // namespace korva::testing
