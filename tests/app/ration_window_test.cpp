// The ration table window: totals and their colours, the Tab and Enter order, and closing after
// typing.
#include "app/controls/bound_colours.h"
#include "app/controls/bound_line_edit.h"
#include "app/controls/bound_memo.h"
#include "app/ration_window.h"
#include "data/ration_table.h"
#include "evaluation/workspace.h"
#include "korva_version.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace korva {
namespace {

// Every test gets a fresh workspace holding the default ration record, with its own form already
// shown and active. Tests drive the form through real key and mouse events, then read back the
// labels, the record set and the collected prompts.
class RationWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        form.show();
        QApplication::setActiveWindow(&form);
        // Activation arrives asynchronously, and the focus checks below depend on it. A failed
        // assertion here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Replaces the whole text but leaves the focus in the edit, so a test can act while the entry
    // is still pending. Typing an empty string would send no key at all, hence Delete on the
    // selection to clear a field.
    void type(const char* field, const QString& text) {
        BoundLineEdit* edit = form.edit(field);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // Return moves the focus on, which makes the edit hand its text to the record; the totals are
    // read only after that.
    void typeAndLeave(const char* field, const QString& text) {
        type(field, text);
        QTest::keyClick(form.edit(field), Qt::Key_Return);
    }
    // Takes the capital letters A to H only: 'C' - 'A' gives index 2.
    QLabel* total(char letter) const { return form.totalLabel(letter - 'A'); }

    // Declaration order matters: the form is built from the workspace and prompts, and the
    // workspace from the clock. Destruction runs in reverse, so the form goes first.
    SteadyClock clock;
    Workspace workspace{clock};
    CollectingPrompts prompts;
    TRationForm form{workspace, prompts};
};

TEST_F(RationWindowTest, OpensWithTheDefaultRecordEveryTotalAtExactlyHundredOnAqua) {
    EXPECT_EQ(form.windowTitle(), "    " KORVA_VERSION_CAPTION "     ");
    EXPECT_EQ(form.size(), QSize(819, 600));
    for (int r = 0; r < kRationCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(form.totalLabel(r)->text(), "100.0");
        EXPECT_EQ(BackgroundColour(form.totalLabel(r)), colour::Aqua());
    }
    EXPECT_EQ(form.edit("Name1")->text(), "Barley");
    EXPECT_EQ(form.edit("Price2")->text(), "45");
    EXPECT_EQ(form.edit("DM3")->text(), "94.4");
    EXPECT_EQ(form.edit("C2")->text(), "45.8");
    EXPECT_EQ(form.notes()->toPlainText(), "Write your notes here...");
    EXPECT_TRUE(form.edit("Price1")->isReadOnly());
    EXPECT_EQ(BackgroundColour(form.edit("Price1")), colour::DarkGrey());
    EXPECT_EQ(BackgroundColour(form.edit("A1")), colour::Highlight());
    EXPECT_EQ(BackgroundColour(form.edit("E1")), colour::Tooltip());
}

TEST_F(RationWindowTest, TotalsFollowTheTypedPercentagesWithExactColours) {
    struct Case {
        const char* field;
        const char* typed;
        char ration;
        const char* total;
        QColor colour;
    };
    // The cases share one form and build on each other. C2 starts at 45.8, so 50 adds 4.2 and
    // gives 104.2, 40 gives 94.2, and 45.8 brings back exactly 100 for the aqua case.
    const Case cases[] = {
        {"C2", "50", 'C', "104.2", colour::Red()},
        {"C2", "40", 'C', "94.2", colour::Yellow()},
        {"C2", "45.8", 'C', "100.0", colour::Aqua()},
        {"H8", "0", 'H', "98.3", colour::Yellow()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        typeAndLeave(c.field, c.typed);
        EXPECT_EQ(total(c.ration)->text(), c.total);
        EXPECT_EQ(BackgroundColour(total(c.ration)), c.colour);
    }
    EXPECT_EQ(total('A')->text(), "100.0"); // the other rations keep theirs

    // Every share of ration C cleared.
    for (int n = 1; n <= kIngredientCount; ++n)
        typeAndLeave(("C" + std::to_string(n)).c_str(), "");
    // Empty shares count as zero, and a total of nothing is coloured like any other below 100.
    EXPECT_EQ(total('C')->text(), "0.0");
    EXPECT_EQ(BackgroundColour(total('C')), colour::Yellow());
}

// The label rounds to one decimal while the colour follows the unrounded sum, so the two can seem
// to disagree.
TEST_F(RationWindowTest, ATotalJustAboveHundredInDoubleArithmeticShowsHundredOnRed) {
    // 1.7 + 88.9 + 9.4 adds up to 100.00000000000001.
    const std::pair<const char*, const char*> shares[] = {
        {"A1", "1.7"}, {"A2", "88.9"}, {"A3", "9.4"}, {"A4", ""},
        {"A5", ""},    {"A6", ""},     {"A7", ""},    {"A8", ""}};
    for (const auto& [field, text] : shares)
        typeAndLeave(field, text);
    EXPECT_EQ(total('A')->text(), "100.0");
    EXPECT_EQ(BackgroundColour(total('A')), colour::Red());
}

TEST_F(RationWindowTest, TabAndEnterVisitPricesDryMatterRationsNotesThenNamesAndButtons) {
    // The expected ring has 91 entries, from Price2 round to Price2 again, and so takes 90 key
    // presses.
    std::vector<QWidget*> expected;
    for (int n = 2; n <= 8; ++n)
        expected.push_back(form.edit("Price" + std::to_string(n)));
    for (int n = 1; n <= 8; ++n)
        expected.push_back(form.edit("DM" + std::to_string(n)));
    for (char r = 'A'; r <= 'H'; ++r) {
        for (int n = 1; n <= 8; ++n)
            expected.push_back(form.edit(std::string(1, r) + std::to_string(n)));
    }
    expected.push_back(form.notes());
    for (int n = 1; n <= 8; ++n)
        expected.push_back(form.edit("Name" + std::to_string(n)));
    expected.push_back(form.userGuideButton());
    expected.push_back(form.closeButton());
    expected.push_back(form.edit("Price2")); // round again

    // Enter in the edits, Tab out of the memo and the buttons.
    expected.front()->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QWidget* from = QApplication::focusWidget();
        // Return in the memo would insert a line break instead of moving on, so only the edits get
        // it.
        const bool enter = qobject_cast<BoundLineEdit*>(from) != nullptr;
        QTest::keyClick(from, enter ? Qt::Key_Return : Qt::Key_Tab);
        // Stops at the first wrong stop, since each later step starts from wherever the focus
        // landed.
        ASSERT_EQ(QApplication::focusWidget(), expected[i]) << "step " << i;
    }
    EXPECT_TRUE(form.isVisible());
    // The read-only Price1 is reached only by a click, the report button by a click or its key.
    EXPECT_EQ(form.edit("Price1")->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(form.printButton()->focusPolicy(), Qt::ClickFocus);
}

// Key_Enter is the keypad's key; the other tests press Key_Return.
TEST_F(RationWindowTest, EnterInH8MovesToTheNotes) {
    type("H8", "2");
    QTest::keyClick(form.edit("H8"), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), form.notes());
    EXPECT_DOUBLE_EQ(workspace.rations().field("H8").asDouble(), 2.0);
}

TEST_F(RationWindowTest, ClosingRightAfterTypingKeepsTheValueAndPostsTheRecord) {
    // The focus is still in D3 when the button is clicked, so closing itself has to bring the
    // pending text into the record.
    type("D3", "12.5");
    QTest::mouseClick(form.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    const RecordSet& rations = workspace.rations();
    EXPECT_EQ(rations.state(), RecordSet::State::Browse);
    EXPECT_DOUBLE_EQ(rations.field("D3").asDouble(), 12.5);
    EXPECT_EQ(form.edit("D3")->text(), "12.5");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(RationWindowTest, ATextThatIsNotANumberKeepsTheWindowOpenOnClose) {
    type("Price4", "cheap");
    form.close();
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.edit("Price4"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "'cheap' is not a valid floating point value for Rye, As Fed Price $/Tonne. Please "
              "type a number with \".\" as the decimal point and no \"$\", \"%\" or digit "
              "grouping, such as 1.07.");
    // The rejected text never reached the record, which still holds its earlier price.
    EXPECT_DOUBLE_EQ(workspace.rations().field("Price4").asDouble(), 225.0);
}

TEST_F(RationWindowTest, AReplacedTableIsShownWithItsTotals) {
    RecordSet& rations = workspace.rations();
    RecordSet other = CreateRationTable();
    // B1 is zero by default, so 7.5 lifts the total from 100 to 107.5.
    other.field("B1").setDouble(7.5);
    other.field("Name2").setString("Corn Silage");
    other.post();
    // The record set is refilled in place, and the form has to follow without any key press or
    // focus change.
    rations.replaceAll(other.fieldDefs(), other.records(), std::nullopt);
    EXPECT_EQ(form.edit("Name2")->text(), "Corn Silage");
    EXPECT_EQ(total('B')->text(), "107.5");
    EXPECT_EQ(BackgroundColour(total('B')), colour::Red());
}

TEST_F(RationWindowTest, RationSummaryButtonAsksForTheReport) {
    // The spy has to be connected before the click, or it would miss the signal.
    QSignalSpy spy(&form, &TRationForm::rationSummaryRequested);
    QTest::mouseClick(form.printButton(), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
} // namespace korva
