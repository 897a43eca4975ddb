// The scenario input window: typing a scenario through the Tab order with Enter, the derived end
// dates and weights, refused texts, the price mode and ration panel colours, simulation runs and
// their status bar, and the exchange links.
#include "app/controls/bound_colours.h"
#include "app/controls/bound_combo_box.h"
#include "app/controls/bound_label.h"
#include "app/controls/bound_line_edit.h"
#include "app/controls/bound_radio_group.h"
#include "app/desktop/settings.h"
#include "app/input_window.h"
#include "app/parts/exchange_links.h"
#include "app/parts/status_bar.h"
#include "data/scenario_table.h"
#include "evaluation/workspace.h"
#include "support/spoken_notes.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

class InputWindowTest : public ::testing::Test {
public:
    void open(int scenario) {
        workspace.scenarios().setRecNo(scenario);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Types into the focused field, replacing its text.
    void typeHere(const QString& text) {
        QWidget* w = QApplication::focusWidget();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            box->lineEdit()->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        QTest::keyClicks(w, text);
    }
    void type(const char* field, const QString& text) {
        form.edit(field)->setFocus(Qt::MouseFocusReason);
        typeHere(text);
    }
    QString shown(const char* field) const { return form.edit(field)->text(); }
    std::string stored(const char* field) const {
        return workspace.scenarios().field(field).displayText();
    }

    // The twelve price edits as the futures mode (true) or the Canadian-price mode shows them.
    void expectPriceEdits(bool futuresMode) const {
        struct Group {
            std::vector<const char*> fields;
            bool enabled;
            QColor colourWhenEnabled;
        };
        const Group groups[] = {
            {{"FPriceH", "FPriceM", "FPriceL", "CurrencyH", "CurrencyM", "CurrencyL"},
             futuresMode,
             colour::Highlight()},
            {{"BasisH", "BasisM", "BasisL"}, futuresMode, colour::Window()},
            {{"CPriceH", "CPriceM", "CPriceL"}, !futuresMode, colour::Window()},
        };
        for (const Group& group : groups) {
            for (const char* f : group.fields) {
                EXPECT_EQ(form.edit(f)->isEnabled(), group.enabled) << f;
                EXPECT_EQ(BackgroundColour(form.edit(f)),
                          group.enabled ? group.colourWhenEnabled : colour::ButtonFace())
                    << f;
            }
        }
    }

    SteadyClock clock;
    Workspace workspace{clock};
    CollectingPrompts prompts;
    TInputForm form{workspace, prompts};
};

// A hidden input window stays still while a run moves over every scenario (a screen reader would
// be flooded with its text changes and drop what the user should hear), and shows the current
// scenario once it is opened.
TEST_F(InputWindowTest, AHiddenWindowFollowsTheRecordOnlyWhenShown) {
    open(1);
    form.hide();
    QSignalSpy changed(form.edit("Description"), &QLineEdit::textChanged);
    for (int n : {2, 3, 4, 3})
        workspace.scenarios().setRecNo(n);
    EXPECT_EQ(changed.count(), 0);
    open(3);
    EXPECT_EQ(shown("Description"), QString::fromStdString(stored("Description")));
    EXPECT_EQ(shown("SNum"), "3");
}

// A screen reader names the window by its scenario; Tab reaches the scenario's number and the
// derived end dates (read only), which Enter passes by; nothing in a field reached by Tab moves
// or is selected as it takes the focus, so a reader hears it once and whole.
TEST_F(InputWindowTest, AScreenReaderHearsTheScenarioItsEndsAndWholeValues) {
    open(2);
    EXPECT_EQ(form.accessibleName(), "Scenario 2 input");
    EXPECT_TRUE(form.accessibleDescription().startsWith("Enter input data for scenario 2."));
    EXPECT_EQ(form.windowTitle(), "InputForm"); // the caption stays the program's

    ASSERT_EQ(QApplication::focusWidget(), form.edit("Description"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form.edit("SNum"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    // A cursor moved as an edit takes the focus is reported before the focus; a reader then
    // takes the edit as focused already and reads nothing of it. A selection made and undone at
    // each Tab is spoken each time.
    int moves = 0;
    const QObject counter;
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, &counter, [&moves] { ++moves; });
        QObject::connect(edit, &QLineEdit::selectionChanged, &counter, [&moves] { ++moves; });
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.edit("InWt"));
    EXPECT_EQ(moves, 0);
    EXPECT_FALSE(form.edit("InWt")->hasSelectedText());
    EXPECT_EQ(form.edit("InWt")->cursorPosition(), 0); // a long text shows its start
    // Left with the cursor inside, the edit rests with it at the start for the next visit.
    QTest::keyClick(form.edit("InWt"), Qt::Key_End);
    QTest::keyClick(form.edit("InWt"), Qt::Key_Tab);
    QTest::qWait(10);
    moves = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), form.edit("InWt"));
    EXPECT_EQ(moves, 0);

    form.edit("ADGFinish")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.edit("ADGFinish"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.edit("OutDateBkg")) << "Tab reads the ends";
    form.edit("ADGFinish")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.edit("ADGFinish"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edit("DLBkg")) << "Enter goes on to type";

    // Leaving a changed number of days tells which end dates it moved, at the next field.
    form.edit("DOFFinish")->setFocus(Qt::TabFocusReason);
    typeHere("61");
    QTest::keyClick(form.edit("DOFFinish"), Qt::Key_Tab);
    QTest::qWait(20);
    const QString said = LastSpokenNote(&form);
    EXPECT_TRUE(said.contains("End Date Finishing")) << said.toStdString();
}

TEST_F(InputWindowTest, TypesACompleteScenarioWithEnterThroughTheTabOrder) {
    ClearAllScenarios(workspace.scenarios());
    open(2);
    EXPECT_EQ(form.windowTitle(), "InputForm");
    EXPECT_EQ(form.size(), QSize(811, 664));

    // Field by field in the Tab order; the futures mode skips the three Canadian prices.
    const std::pair<QWidget*, const char*> steps[] = {
        {form.edit("Description"), "Spring steers"},
        {form.edit("InDate"), "5/22/2006"},
        {form.edit("InWt"), "350"},
        {form.edit("InPrice"), "1.31"},
        {form.edit("DOFBkg"), "200"},
        {form.edit("DOFPasture"), "90"},
        {form.edit("DOFFinish"), "60"},
        {form.edit("DMBkg"), "10.5"},
        {form.edit("DMFinish"), "5.5"},
        {form.edit("ADGBkg"), "2.5"},
        {form.edit("ADGPasture"), "1.5"},
        {form.edit("ADGFinish"), "3.5"},
        {form.edit("DLBkg"), "2"},
        {form.edit("DLPasture"), "2"},
        {form.edit("DLFinish"), "2"},
        {form.edit("BPriceH"), "4"},
        {form.edit("BPriceM"), "2.65"},
        {form.edit("BPriceL"), "2"},
        {form.priceMode()->choiceButton(0), nullptr},
        {form.edit("FPriceH"), "1.15"},
        {form.edit("FPriceM"), "1.09"},
        {form.edit("FPriceL"), "0.94"},
        {form.edit("BasisH"), "0.25"},
        {form.edit("BasisM"), "0.15"},
        {form.edit("BasisL"), "0.05"},
        {form.edit("CurrencyH"), "0.95"},
        {form.edit("CurrencyM"), "0.9"},
        {form.edit("CurrencyL"), "0.85"},
        {form.edit("InterestRate"), "7"},
        {form.edit("Equity"), "25"},
        {form.rationBox(false), "2"},
        {form.edit("BkgYardage"), "0.55"},
        {form.edit("BkgBedding"), "10"},
        {form.edit("BkgMedical"), "25"},
        {form.edit("BkgProcessing"), "0.22"},
        {form.edit("PastureRent"), "22"},
        {form.edit("PastureFreight"), "25"},
        {form.edit("PastureMedical"), "12"},
        {form.rationBox(true), "4"},
        {form.edit("FinishYardage"), "0.55"},
        {form.edit("FinishBedding"), "15"},
        {form.edit("FinishMedical"), "7"},
        {form.edit("FinishProcessing"), "0.25"},
        {form.closeButton(), nullptr},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ASSERT_EQ(QApplication::focusWidget(), steps[i].first) << "step " << i;
        if (steps[i].first == form.closeButton())
            break;
        if (steps[i].second != nullptr) // the price-mode choice keeps its "1"
            typeHere(QString::fromLatin1(steps[i].second));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Enter in the last field moved to "&Close" without closing anything.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(prompts.messages.empty());

    // What was typed is in the record; the end dates and weights followed.
    EXPECT_EQ(stored("Description"), "Spring steers");
    EXPECT_EQ(stored("InDate"), "5/22/2006");
    EXPECT_EQ(stored("FinishRat"), "4");
    EXPECT_EQ(stored("CanadianPrice"), "1");
    EXPECT_EQ(shown("OutDateBkg"), "12/8/2006");
    EXPECT_EQ(shown("OutDatePasture"), "3/8/2007");
    EXPECT_EQ(shown("OutDateFinish"), "5/7/2007");
    EXPECT_EQ(shown("OutWtBkg"), "850");
    EXPECT_EQ(shown("OutWtPasture"), "985");
    EXPECT_EQ(shown("OutWtFinish"), "1195");

    // Run Simulation: the scenario is simulated, stored and the window closes.
    QSignalSpy completed(&form, &TInputForm::simulationCompleted);
    QTest::mouseClick(form.runButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.at(0).at(0).toInt(), 2);
    const RecordSet& scenarios = workspace.scenarios();
    EXPECT_EQ(scenarios.state(), RecordSet::State::Browse);
    EXPECT_EQ(scenarios.fieldAt(2, "OutDateFinish").displayText(), "5/7/2007");
    EXPECT_DOUBLE_EQ(scenarios.fieldAt(2, "OutWtFinish").asDouble(), 1195.0);
    EXPECT_FALSE(scenarios.fieldAt(2, "BreakEven").isNull());
    EXPECT_GT(scenarios.fieldAt(2, "BreakEven").asDouble(), 0.2);
}

TEST_F(InputWindowTest, EndDatesAndWeightsFollowEveryEditAndAreStoredWithTheRecord) {
    open(1); // 5/22/2006, 350 lb, days 200/90/60, gains 2.5/1.5/3.5
    struct Case {
        const char* field;
        const char* typed;
        const char* dates[3];
        const char* weights[3];
    };
    const Case cases[] = {
        // Typing alone, before leaving the edit.
        {"DOFPasture", "30", {"12/8/2006", "1/7/2007", "3/8/2007"}, {"850", "895", "1105"}},
        {"DOFPasture", "", {"12/8/2006", "", "2/6/2007"}, {"850", "", "1060"}},
        {"ADGFinish", "3", {"12/8/2006", "", "2/6/2007"}, {"850", "", "1030"}},
        {"InWt", "400.5", {"12/8/2006", "", "2/6/2007"}, {"900.5", "", "1080.5"}},
        {"DOFBkg", "0", {"5/22/2006", "", "7/21/2006"}, {"400.5", "", "580.5"}},
    };
    const char* dateFields[] = {"OutDateBkg", "OutDatePasture", "OutDateFinish"};
    const char* weightFields[] = {"OutWtBkg", "OutWtPasture", "OutWtFinish"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        type(c.field, c.typed);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(shown(dateFields[s]), c.dates[s]);
            EXPECT_EQ(shown(weightFields[s]), c.weights[s]);
        }
    }
    // The purchase date counts once it is left.
    type("InDate", "6/1/2006");
    EXPECT_EQ(shown("OutDateBkg"), "5/22/2006");
    QTest::keyClick(form.edit("InDate"), Qt::Key_Tab);
    EXPECT_EQ(shown("OutDateBkg"), "6/1/2006");
    EXPECT_EQ(shown("OutDateFinish"), "7/31/2006");

    // "&Close": no run; what the window showed is in the record, still to be posted.
    QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    const RecordSet& scenarios = workspace.scenarios();
    EXPECT_EQ(scenarios.state(), RecordSet::State::Edit);
    EXPECT_EQ(stored("OutDateFinish"), "7/31/2006");
    EXPECT_TRUE(scenarios.field("OutDatePasture").isNull());
    EXPECT_DOUBLE_EQ(scenarios.field("OutWtFinish").asDouble(), 580.5);
    EXPECT_DOUBLE_EQ(scenarios.field("InWt").asDouble(), 400.5);
    EXPECT_TRUE(scenarios.field("BreakEven").isNull()); // nothing was simulated
}

TEST_F(InputWindowTest, ShowingAnotherScenarioShowsItsOwnDerivedFields) {
    open(1);
    form.hide();
    open(3); // no pasture and no finishing days
    EXPECT_EQ(shown("OutDateBkg"), "10/29/2006");
    EXPECT_EQ(shown("OutDatePasture"), "");
    EXPECT_EQ(shown("OutDateFinish"), "10/29/2006");
    EXPECT_EQ(shown("OutWtFinish"), "850");
    EXPECT_EQ(workspace.scenarios().state(), RecordSet::State::Browse); // nothing typed
}

TEST_F(InputWindowTest, TextsThatAreNotANumberOrADateKeepTheFocusWithTheirMessage) {
    open(1);
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    // Each message says what was typed, where (the scenario and the field) and what is accepted.
    const Case cases[] = {
        {"InDate", "13/45/2006",
         "'13/45/2006' is not a valid date for Scenario 1, Date In (mm/dd/yyyy). Please type a "
         "date as M/d/yyyy, such as 5/22/2006."},
        {"InWt", "3x0",
         "'3x0' is not a valid floating point value for Scenario 1, Purchase Weight (lb). Please "
         "type a number with \".\" as the decimal point and no \"$\", \"%\" or digit grouping, "
         "such as 1.07."},
        {"InPrice", "$1.05",
         "'$1.05' is not a valid floating point value for Scenario 1, Purchase Price ($/lb). "
         "Please type a number with \".\" as the decimal point and no \"$\", \"%\" or digit "
         "grouping, such as 1.07."},
        {"DOFBkg", "20.5",
         "'20.5' is not a valid integer value for Scenario 1, Days on Feed Background. Please "
         "type a whole number, such as 120."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        prompts.messages.clear();
        type(c.field, c.typed);
        QTest::keyClick(form.edit(c.field), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), form.edit(c.field));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, c.message);
        // Neither "Run Simulation" nor "&Close" leaves while the text stands.
        QTest::mouseClick(form.runButton(), Qt::LeftButton);
        QTest::mouseClick(form.closeButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form.edit(c.field));
        type(c.field, workspace.scenarios().field(c.field).displayText().c_str());
        QTest::keyClick(form.edit(c.field), Qt::Key_Return);
    }
    EXPECT_EQ(shown("OutDateBkg"), "12/8/2006"); // the bad date never reached the end dates
    EXPECT_TRUE(workspace.scenarios().field("BreakEven").isNull());
}

TEST_F(InputWindowTest, PriceModeEnablesAndColoursThePriceEdits) {
    const char* futures[] = {"FPriceH",   "FPriceM",   "FPriceL",
                             "CurrencyH", "CurrencyM", "CurrencyL"};
    const char* basis[] = {"BasisH", "BasisM", "BasisL"};
    const char* canadian[] = {"CPriceH", "CPriceM", "CPriceL"};
    auto expectMode = [&](bool futuresMode) {
        for (const char* f : futures) {
            EXPECT_EQ(form.edit(f)->isEnabled(), futuresMode) << f;
            EXPECT_EQ(BackgroundColour(form.edit(f)),
                      futuresMode ? colour::Highlight() : colour::ButtonFace())
                << f;
        }
        for (const char* f : basis) {
            EXPECT_EQ(form.edit(f)->isEnabled(), futuresMode) << f;
            EXPECT_EQ(BackgroundColour(form.edit(f)),
                      futuresMode ? colour::Window() : colour::ButtonFace())
                << f;
        }
        for (const char* f : canadian) {
            EXPECT_EQ(form.edit(f)->isEnabled(), !futuresMode) << f;
            EXPECT_EQ(BackgroundColour(form.edit(f)),
                      futuresMode ? colour::ButtonFace() : colour::Window())
                << f;
        }
    };
    // An empty price mode, as a file may hold one.
    workspace.scenarios().setRecNo(5);
    workspace.scenarios().edit();
    workspace.scenarios().field("CanadianPrice").setString("");
    workspace.scenarios().post();
    open(1);
    {
        SCOPED_TRACE("futures");
        expectMode(true);
    }
    QRadioButton* canadianChoice = form.priceMode()->choiceButton(1);
    QTest::mouseClick(canadianChoice, Qt::LeftButton, {}, QPoint(6, canadianChoice->height() / 2));
    EXPECT_EQ(stored("CanadianPrice"), "2");
    {
        SCOPED_TRACE("Canadian by a click");
        expectMode(false);
    }
    QRadioButton* futuresChoice = form.priceMode()->choiceButton(0);
    QTest::mouseClick(futuresChoice, Qt::LeftButton, {}, QPoint(6, futuresChoice->height() / 2));
    QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    open(5);
    {
        SCOPED_TRACE("an empty mode after one of futures");
        expectMode(false);
    }
}

// After every way the user changes the price mode, exactly the stored choice is ticked and the
// twelve price edits are enabled and coloured for it (an empty mode ticks nothing and shows the
// Canadian prices).
TEST_F(InputWindowTest, PriceModeChoiceShowsTheStoredModeAfterEveryUserAction) {
    QRadioButton* futuresChoice = form.priceMode()->choiceButton(0);
    QRadioButton* canadianChoice = form.priceMode()->choiceButton(1);
    auto clickChoice = [](QRadioButton* choice) {
        // On the round indicator at the button's left.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    };
    auto pressOnFocused = [](QRadioButton* expectedFocus, Qt::Key key) {
        ASSERT_EQ(QApplication::focusWidget(), expectedFocus);
        QTest::keyClick(expectedFocus, key);
    };
    auto closeWindow = [&] { QTest::mouseClick(form.closeButton(), Qt::LeftButton); };
    // A data file whose scenario 1 is in the futures mode (the initial content).
    QTemporaryDir dir;
    const std::string futuresFile = dir.filePath(QStringLiteral("futures.krv")).toStdString();
    Workspace saved{clock};
    TRiskData& savedFile = saved.attachDataFile(prompts);
    savedFile.FileName = futuresFile;
    ASSERT_TRUE(savedFile.Save().ok());
    struct Step {
        const char* action;
        std::function<void()> act;
        const char* stored;
    };
    const Step steps[] = {
        {"open scenario 1", [&] { open(1); }, "1"},
        {"click Canadian", [&] { clickChoice(canadianChoice); }, "2"},
        {"click Futures", [&] { clickChoice(futuresChoice); }, "1"},
        {"click the ticked Futures", [&] { clickChoice(futuresChoice); }, "1"},
        {"Down arrow", [&] { pressOnFocused(futuresChoice, Qt::Key_Down); }, "2"},
        {"Up arrow", [&] { pressOnFocused(canadianChoice, Qt::Key_Up); }, "1"},
        {"Space on Canadian",
         [&] {
             canadianChoice->setFocus(Qt::OtherFocusReason);
             pressOnFocused(canadianChoice, Qt::Key_Space);
         },
         "2"},
        {"Space on the ticked Canadian", [&] { pressOnFocused(canadianChoice, Qt::Key_Space); },
         "2"},
        {"show again",
         [&] {
             closeWindow();
             open(1);
         },
         "2"},
        {"Clear Scenario 1 while closed",
         [&] {
             closeWindow();
             ClearScenario(workspace.scenarios(), 1);
             open(1);
         },
         "1"},
        {"click Canadian after the clear", [&] { clickChoice(canadianChoice); }, "2"},
        {"click Futures after the clear", [&] { clickChoice(futuresChoice); }, "1"},
        {"Copy a Canadian scenario 4 into 1 while closed",
         [&] {
             closeWindow();
             RecordSet& scenarios = workspace.scenarios();
             scenarios.setRecNo(4);
             scenarios.edit();
             scenarios.field("CanadianPrice").setString("2");
             scenarios.post();
             CopyScenario(scenarios, 4, 1);
             open(1);
         },
         "2"},
        {"open a futures file while closed",
         [&] {
             closeWindow();
             TRiskData& file = workspace.attachDataFile(prompts);
             file.FileName = futuresFile;
             ASSERT_TRUE(file.Load().ok());
             open(1);
         },
         "1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        const QString stored =
            QString::fromStdString(workspace.scenarios().field("CanadianPrice").asString());
        EXPECT_EQ(stored, QString::fromLatin1(step.stored));
        EXPECT_EQ(futuresChoice->isChecked(), stored == "1");
        EXPECT_EQ(canadianChoice->isChecked(), stored == "2");
        expectPriceEdits(stored == "1");
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(InputWindowTest, RationPanelShowsTheChosenRationsInGreen) {
    open(1); // background ration "2", finishing ration "4"
    auto expectGreen = [&](int bkg, int finish) {
        for (int r = 0; r < 8; ++r) {
            const bool finishing = r >= 4;
            const bool chosen = r == (finishing ? finish : bkg);
            const QColor want =
                chosen ? colour::Green() : (finishing ? colour::Tooltip() : colour::Highlight());
            for (int n = 1; n <= 8; ++n)
                EXPECT_EQ(BackgroundColour(form.rationCell(r, n)), want) << r << "," << n;
        }
    };
    {
        SCOPED_TRACE("B and H");
        expectGreen(1, 7);
    }
    form.rationBox(false)->setFocus();
    QTest::keyClick(form.rationBox(false), Qt::Key_Down); // item "3"
    {
        SCOPED_TRACE("C and H");
        expectGreen(2, 7);
    }
    form.rationBox(true)->setFocus();
    typeHere("9"); // no ration of the stage
    {
        SCOPED_TRACE("C and none");
        expectGreen(2, -1);
    }
    EXPECT_EQ(form.rationCell(0, 2)->text(), "84.0");
    EXPECT_EQ(form.rationCell(7, 8)->text(), "1.7");
    // The panel is only looked at.
    EXPECT_EQ(form.rationCell(3, 1)->focusPolicy(), Qt::NoFocus);
}

TEST_F(InputWindowTest, RunsShowProgressCountRunsAndRepaintTheBarMeanwhile) {
    SimulationStatusBar* bar = form.statusBar();
    EXPECT_EQ(bar->progressValue(), 100);
    EXPECT_EQ(bar->panelText(0), "");
    QSignalSpy completed(&form, &TInputForm::simulationCompleted);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        open(run);
        const int paintsBefore = bar->paintCount();
        form.close(); // the close box runs the simulation like the button
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(completed.count(), run);
        // The run painted the bar itself while it held the thread, not only once it was over.
        // How many percents a run of a few milliseconds steps through depends on the phases'
        // shares the runs before it measured, so only "several" is certain.
        EXPECT_GT(bar->paintCount() - paintsBefore, 2);
        EXPECT_EQ(bar->progressValue(), 100);
        EXPECT_EQ(bar->panelText(0), std::to_string(run));
        EXPECT_EQ(bar->panelText(2).rfind("Time", 0), 0u) << bar->panelText(2);
        EXPECT_FALSE(workspace.scenarios().fieldAt(run, "ROE").isNull());
    }
    EXPECT_EQ(form.iterationChoice()->currentText(), "10000");
    EXPECT_FALSE(form.iterationChoice()->isVisibleTo(&form));
}

TEST_F(InputWindowTest, WithTheSameRandomNumbersEveryRunStartsFromTheChosenSeed) {
    QTemporaryDir folder;
    KorvaSettings settings(folder.filePath("korva.ini"));
    form.setSeedSource([&] { return settings.runSeed(); });
    auto runScenario1 = [&] {
        open(1);
        form.close();
        EXPECT_FALSE(form.isVisible());
        return workspace.results().slot(1);
    };

    ASSERT_TRUE(settings.setSeedChoice({true, 4242u}));
    const SimulationResult first = runScenario1();
    const std::string firstRoe = workspace.analysis().cell(1, 11);
    const SimulationResult second = runScenario1();
    EXPECT_EQ(first.seed, 4242u);
    EXPECT_EQ(second.seed, 4242u);
    EXPECT_EQ(first.profileB, second.profileB); // the run repeats exactly
    EXPECT_EQ(first.outputMean[5], second.outputMean[5]);
    EXPECT_EQ(workspace.analysis().cell(1, 11), firstRoe);

    // Switched off, the clock seeds the next run again.
    ASSERT_TRUE(settings.setSeedChoice({false, 4242u}));
    QTest::qWait(5);
    EXPECT_NE(runScenario1().seed, 4242u);
}

TEST_F(InputWindowTest, ARefusedRunKeepsTheWindowOpenWithItsMessage) {
    ClearAllScenarios(workspace.scenarios());
    open(1);
    type("Description", "Half typed");
    QSignalSpy completed(&form, &TInputForm::simulationCompleted);
    QTest::mouseClick(form.runButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(completed.count(), 0);
    // The end weight warning, then the refusal.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].title, "Warning");
    EXPECT_EQ(prompts.messages[1].text.rfind("Blank value", 0), 0u) << prompts.messages[1].text;
    EXPECT_EQ(shown("Description"), "Half typed");
    EXPECT_EQ(form.statusBar()->panelText(0), "");
    // "&Close" still leaves without a run.
    QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(stored("Description"), "Half typed");
}

TEST_F(InputWindowTest, StatusBarPanelsProgressAndClock) {
    open(1);
    SimulationStatusBar* bar = form.statusBar();
    const int middle = bar->width() - 50 - 50 - 110;
    EXPECT_EQ(bar->panelRect(2).width(), middle);
    EXPECT_EQ(bar->panelRect(3).width(), 110);
    bar->setProgressValue(37);
    EXPECT_EQ(bar->panelText(2), "37 %");
    EXPECT_EQ(bar->barWidth(), middle * 37 / 100);
    bar->setProgressValue(0);
    EXPECT_EQ(bar->barWidth(), 0);
    EXPECT_EQ(bar->panelText(2), "0 %");
    QImage picture = bar->grab().toImage();
    EXPECT_EQ(picture.pixelColor(bar->panelRect(2).center().x(), bar->height() - 4),
              QColor(Qt::white));
    bar->setProgressValue(50);
    picture = bar->grab().toImage();
    EXPECT_EQ(picture.pixelColor(bar->panelRect(2).left() + 5, bar->height() - 4),
              SimulationStatusBar::barColour());

    form.resize(911, 664);
    EXPECT_EQ(bar->panelRect(2).width(), middle + 100);

    const QDateTime when(QDate(2026, 1, 5), QTime(14, 3, 9));
    EXPECT_EQ(ClockText(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              " Jan 5, 14:03:09");
}

TEST_F(InputWindowTest, ExchangeLinksOpenTheDelayedQuotePagesOfTheSetHost) {
    open(1);
    const char* expected[] = {
        "http://www.cmegroup.com/trading/dta/del/delayed_quote.html?ProductSymbol=LC&"
        "ProductFoiType=FUT&ProductVenue=R&ProductType=com",
        "http://www.cmegroup.com/trading/dta/del/delayed_quote.html?ProductSymbol=FC&"
        "ProductFoiType=FUT&ProductVenue=R&ProductType=com",
        "http://www.cmegroup.com/trading/dta/del/delayed_quote.html?ProductSymbol=CD&"
        "ProductFoiType=FUT&ProductVenue=R&ProductType=cur",
    };
    const char* endings[] = {"live cattle futures", "feeder cattle futures",
                             "canadian dollar futures"};
    for (int i = 0; i < 3; ++i) {
        ExchangeLink* link = form.exchangeLink(i);
        EXPECT_EQ(link->url().toString(), expected[i]);
        EXPECT_TRUE(link->text().endsWith(endings[i])) << link->text().toStdString();
    }

    ExchangeLink* link = form.exchangeLink(0);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->font().bold());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->font().bold());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::black));

    QList<QUrl> opened;
    link->setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    form.setExchangeHost(QStringLiteral("quotes.example.org:8443"));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), "quotes.example.org");
    EXPECT_EQ(opened[0].port(), 8443);
    EXPECT_TRUE(prompts.messages.empty());

    // No browser: a clear message. A host that is more than a host name is not taken.
    link->setOpener([](const QUrl&) { return false; });
    link->open();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Warning");
    form.setExchangeHost(QStringLiteral("evil.example/x?y=1"));
    EXPECT_EQ(link->url().host(), "www.cmegroup.com");
}

// A dialog is hidden as it is taken down, which takes the focus from the edit holding it and
// finishes that edit: nothing of the half taken down window may answer it, and the record
// keeps what it had.
TEST(InputWindowClosing, TakenDownWithAnEditInTheMiddleOfTheDateChangesNothing) {
    SteadyClock clock;
    Workspace workspace{clock};
    CollectingPrompts prompts;
    workspace.scenarios().setRecNo(1);
    const std::string endBefore = workspace.scenarios().field("OutDateBkg").displayText();
    auto form = std::make_unique<TInputForm>(workspace, prompts);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* date = form->edit("InDate");
    date->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(date->hasFocus());
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("6/1/2006"));
    form.reset();
    EXPECT_EQ(workspace.scenarios().field("OutDateBkg").displayText(), endBefore);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(ExchangeHostSetting, ComesFromTheSettingsFileWhenItIsAPlainHostName) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("korva.ini"));
    KorvaSettings settings(path);
    EXPECT_EQ(ExchangeHostFromSettings(settings), "www.cmegroup.com");
    const std::pair<const char*, const char*> cases[] = {
        {"quotes.example.org", "quotes.example.org"},
        {"https://evil.example/", "www.cmegroup.com"},
        {"two words", "www.cmegroup.com"},
    };
    for (const auto& [written, taken] : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Section1]\nExchangeHost=") + written + "\n");
        file.close();
        EXPECT_EQ(ExchangeHostFromSettings(settings), taken) << written;
    }
}

TEST(DateFormatCaption, SpellsTheShortDateFormatAsTheCaptionsDo) {
    EXPECT_EQ(DateFormatCaption("M/d/yyyy"), "(mm/dd/yyyy)");
    EXPECT_EQ(DateFormatCaption("dd.MM.yyyy"), "(dd.mm.yyyy)");
    EXPECT_EQ(DateFormatCaption("yyyy-MM-dd"), "(yyyy-mm-dd)");
}

} // namespace
} // namespace korva
