// The data-bound controls against a small record set: what they show, when they write, how they
// refuse a text that does not convert, and Enter moving on as Tab.
#include "app/controls/bound_combo_box.h"
#include "app/controls/bound_label.h"
#include "app/controls/bound_line_edit.h"
#include "app/controls/bound_memo.h"
#include "app/controls/bound_radio_group.h"
#include "app/controls/bound_record.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

// Drives the bound controls with real key presses and clicks, then checks both the text on screen
// and the field in the record set. A two-record table sits under one binding, and the fixture puts
// a control of each kind on one window. Typing puts the record into the Edit state, leaving a
// control converts its text and writes the field, and posting ends the edit. Two fields are each
// bound to two controls, so a change made through one must show in the other. The tests need the
// window active, because writing hangs on the focus moving.
RecordSet MakeTable() {
    RecordSet table({{"N", FieldType::Integer, 0, {}},
                     {"S", FieldType::String, 5, {}},
                     {"D", FieldType::Date, 0, {}},
                     {"X", FieldType::Double, 0, "0.0"},
                     {"M", FieldType::Memo, 240, {}},
                     {"R", FieldType::String, 2, {}}});
    table.append();
    table.field("N").setInteger(7);
    table.field("X").setDouble(45.8);
    table.field("D").setDate(DayNumberFromCivil(2006, 5, 22));
    table.field("M").setString("notes");
    table.field("R").setString("1");
    // The second append also keeps record 1, which gets no post of its own. Record 2 sets only N
    // and R, so its other fields stay null and give the tests empty texts to look for.
    table.append();
    table.field("N").setInteger(8);
    table.field("R").setString("2");
    table.post();
    // Every test starts on record 1 with nothing being edited; the checks for the Browse and Edit
    // states rely on it.
    table.setRecNo(1);
    return table;
}

// Owns the table, the binding and the window. The controls are children of the window and are
// reached through plain pointers that own nothing.
class BoundControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Qt's default Tab order is the order in which the widgets are created, and the Enter test
        // walks through exactly this order. Moving a line here changes the focus chain.
        number = new BoundLineEdit(binding, "N", window.get());
        text = new BoundLineEdit(binding, "S", window.get());
        date = new BoundLineEdit(binding, "D", window.get());
        value = new BoundLineEdit(binding, "X", window.get());
        // The drop-down and the radio group share field R. The list offers 1 to 4 but the group
        // only 1 and 2, so R can hold a value that ticks neither choice.
        combo = new BoundComboBox(binding, "R", {"1", "2", "3", "4"}, window.get());
        radio = new BoundRadioGroup(binding, "R", "Choose", {{{"One", "1"}, {"Two", "2"}}},
                                    window.get());
        memo = new BoundMemo(binding, "M", window.get());
        label = new BoundLabel(binding, "X", window.get());
        button = new QPushButton("Other", window.get());
        for (QWidget* w : std::initializer_list<QWidget*>{number, text, date, value, combo, radio,
                                                          memo, label, button})
            layout->addWidget(w);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Key presses and focus changes need an active window. A fatal failure here makes
        // GoogleTest skip the test body, so no test runs on a window without focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Replaces the text of a control as a user would and leaves the focus in it, so nothing is
    // written yet. The caller decides how to leave: Tab, Enter, a click or a post.
    void typeInto(QWidget* w, const QString& newText) {
        w->setFocus();
        // An empty text means clearing a line edit with Delete. For any other widget it only sets
        // the focus, which the memo step further down uses to keep the existing notes.
        if (newText.isEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
            }
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
        if (auto* box = qobject_cast<QComboBox*>(w))
            box->lineEdit()->selectAll();
        // The keys go to the widget that holds the focus after setFocus, whichever that is, rather
        // than straight to w.
        QTest::keyClicks(QApplication::focusWidget(), newText);
    }

    RecordSet table = MakeTable();
    CollectingPrompts prompts;
    // Built on table and prompts, so it must be declared after both.
    RecordBinding binding{table, prompts};
    // Declared after the binding, so it is destroyed before it: the child controls go first, then
    // the binding, then the table.
    std::unique_ptr<QWidget> window;
    BoundLineEdit* number = nullptr;
    BoundLineEdit* text = nullptr;
    BoundLineEdit* date = nullptr;
    BoundLineEdit* value = nullptr;
    BoundComboBox* combo = nullptr;
    BoundRadioGroup* radio = nullptr;
    BoundMemo* memo = nullptr;
    BoundLabel* label = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(BoundControlsTest, ShowTheCurrentRecordWithDisplayFormatsAndFollowMoves) {
    EXPECT_EQ(number->text(), "7");
    EXPECT_EQ(date->text(), "5/22/2006");
    EXPECT_EQ(value->text(), "45.8");
    EXPECT_EQ(label->text(), "45.8");
    EXPECT_EQ(combo->currentText(), "1");
    EXPECT_TRUE(radio->choiceButton(0)->isChecked());
    EXPECT_EQ(memo->toPlainText(), "notes");

    // Only the table is moved; no control is told to refresh. The fields record 2 never set must
    // come out empty instead of keeping the texts of record 1.
    table.setRecNo(2);
    EXPECT_EQ(number->text(), "8");
    EXPECT_EQ(date->text(), "");
    EXPECT_EQ(value->text(), "");
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(combo->currentText(), "2");
    EXPECT_TRUE(radio->choiceButton(1)->isChecked());
    EXPECT_FALSE(radio->choiceButton(0)->isChecked());
    EXPECT_EQ(memo->toPlainText(), "");
}

TEST_F(BoundControlsTest, TypingEditsTheRecordAndLeavingWritesTheFieldInItsFormat) {
    // The edit is named by a pointer to member, so one table of cases can run the same steps on
    // different controls of the fixture.
    struct Case {
        BoundLineEdit* BoundControlsTest::*edit;
        const char* typed;
        const char* shownAfter;
    };
    const Case cases[] = {
        {&BoundControlsTest::value, "50", "50.0"},
        {&BoundControlsTest::number, " 12", "12"},
        {&BoundControlsTest::date, "1/5/2007", "1/5/2007"},
        {&BoundControlsTest::text, "abcdefgh", "abcde"}, // the field's width
        {&BoundControlsTest::value, "", ""},             // empty text: null
    };
    for (const Case& c : cases) {
        BoundLineEdit* edit = this->*c.edit;
        SCOPED_TRACE(edit->fieldName() + " <- " + c.typed);
        typeInto(edit, c.typed);
        if (*c.typed) {
            EXPECT_EQ(table.state(), RecordSet::State::Edit);
        }
        // Tab takes the focus away, which triggers the conversion and the write. Afterwards the
        // edit shows the field's own format: "50" becomes "50.0" in X, and " 12" loses its space
        // in N.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), c.shownAfter);
        EXPECT_EQ(QString::fromStdString(table.field(edit->fieldName()).displayText()),
                  c.shownAfter);
    }
    // X was set to 50 by the first case and emptied by the last one, so null here shows that the
    // empty text replaced a real value.
    EXPECT_TRUE(table.field("X").isNull());
    EXPECT_EQ(table.field("D").asDate(), DayNumberFromCivil(2007, 1, 5));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(BoundControlsTest, RefusedTextKeepsTheFocusWithOneMessageAndChangesNothing) {
    struct Case {
        BoundLineEdit* BoundControlsTest::*edit;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {&BoundControlsTest::value, "4x5",
         "'4x5' is not a valid floating point value. Please type a number with \".\" as the "
         "decimal point and no \"$\", \"%\" or digit grouping, such as 1.07."},
        {&BoundControlsTest::number, "12.5",
         "'12.5' is not a valid integer value. Please type a whole number, such as 120."},
        {&BoundControlsTest::date, "2/30/2006",
         "'2/30/2006' is not a valid date. Please type a date as M/d/yyyy, such as 5/22/2006."},
    };
    for (const Case& c : cases) {
        BoundLineEdit* edit = this->*c.edit;
        SCOPED_TRACE(edit->fieldName());
        const std::string before = table.field(edit->fieldName()).displayText();
        prompts.messages.clear();

        // Tab and Enter both refuse to leave.
        typeInto(edit, c.typed);
        // Each refused key gives one message of its own, so Tab and then Enter make two. The focus
        // must stay for the second key to reach the same edit.
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edit);
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[0].text, c.message);
        EXPECT_EQ(prompts.messages[0].title, "Error");
        EXPECT_EQ(table.field(edit->fieldName()).displayText(), before);

        // A click elsewhere: the focus comes back, with the message once.
        prompts.messages.clear();
        // The focus really goes to the button here, unlike with the keys above. Events are
        // processed before the checks, so a focus handed back through the event queue has arrived
        // by then.
        button->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(prompts.messages.size(), 1u);

        // Posting the record refuses as well and posts nothing.
        prompts.messages.clear();
        EXPECT_FALSE(binding.post());
        EXPECT_EQ(prompts.messages.size(), 1u);
        // A failed post leaves the record in Edit, so the user can correct the text and try again.
        EXPECT_EQ(table.state(), RecordSet::State::Edit);

        // Emptying the edit is the way out of a refusal, since an empty text converts to null. It
        // also frees the focus for the next case, which would otherwise start with a refused text
        // pending.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), edit);
        EXPECT_TRUE(table.field(edit->fieldName()).isNull());
    }
}

TEST_F(BoundControlsTest, PostWritesTheFocusedEditAndProgramTextsOnlyOfAnEditedRecord) {
    // A second control on field S, beside the fixture's text edit. The window owns it.
    auto* readOnly = new BoundLineEdit(binding, "S", window.get());
    readOnly->setReadOnly(true);

    readOnly->setProgramText("prog");
    EXPECT_TRUE(binding.post()); // browsing: the program's text stays on screen only
    EXPECT_TRUE(table.field("S").isNull());
    EXPECT_EQ(table.state(), RecordSet::State::Browse);

    // The focus stays in the edit, so the post itself has to write 12.25. This typing also puts
    // the record into Edit, and that is what lets the program's text be stored this time.
    typeInto(value, "12.25");
    readOnly->setProgramText("prog2");
    EXPECT_TRUE(binding.post());
    EXPECT_EQ(table.state(), RecordSet::State::Browse);
    EXPECT_DOUBLE_EQ(table.fieldAt(1, "X").asDouble(), 12.25);
    EXPECT_EQ(table.fieldAt(1, "S").asString(), "prog2");
    // The record keeps 12.25 while the format "0.0" shows one decimal, with the tie going up.
    // Comparing stored values with the screen text would therefore fail.
    EXPECT_EQ(value->text(), "12.3"); // the field's display format once written
}

TEST_F(BoundControlsTest, EnterMovesOnAsTabInEditsBoxAndGroupButStartsALineInTheMemo) {
    number->setFocus();
    // The label is missing from the list because it takes no focus. The radio group counts as one
    // stop, at choice 0, which is ticked because R is "1".
    const QWidget* expected[] = {text, date, value, combo, radio->choiceButton(0), memo};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // Moves the cursor behind "notes" first; otherwise the new line and "more" could land in front
    // of the text.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "more");
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(table.state(), RecordSet::State::Edit);
    EXPECT_EQ(table.field("M").asString(), "notes"); // not yet written
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(table.field("M").asString(), "notes\nmore");
}

TEST_F(BoundControlsTest, ComboWritesAPickedItemAtOnceAndATypedTextOnLeaving) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down); // the next item, as a pick
    EXPECT_EQ(combo->currentText(), "2");
    // Index 1 is the item "2". The signal is emitted by hand, and the field must hold the value
    // without the focus leaving the box.
    combo->activated(1);
    EXPECT_EQ(table.field("R").asString(), "2");
    EXPECT_TRUE(radio->choiceButton(1)->isChecked()); // the same field, shown alike

    typeInto(combo, "789");
    EXPECT_EQ(combo->currentText(), "78"); // two characters at most
    EXPECT_EQ(table.field("R").asString(), "2");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(table.field("R").asString(), "78");
    // "78" is not among the listed items, so the box has a text but no current item, and neither
    // radio choice matches.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(radio->choiceButton(0)->isChecked());
    EXPECT_FALSE(radio->choiceButton(1)->isChecked());
}

TEST_F(BoundControlsTest, RadioGroupWritesAClickAndReportsEveryChangeOfItsValue) {
    QStringList seen;
    QObject::connect(radio, &BoundRadioGroup::valueChanged,
                     [&](const QString& v) { seen.push_back(v); });
    // On the round indicator at the button's left.
    QRadioButton* two = radio->choiceButton(1);
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(6, two->height() / 2));
    EXPECT_EQ(table.field("R").asString(), "2");
    EXPECT_EQ(table.state(), RecordSet::State::Edit);
    // Changes the field from the program instead of by a click; the group must untick both choices
    // and report this change too.
    table.field("R").setString("");
    EXPECT_FALSE(radio->choiceButton(0)->isChecked());
    EXPECT_FALSE(radio->choiceButton(1)->isChecked());
    table.setRecNo(2); // "2" again
    table.setRecNo(1); // "" as posted
    // Four changes, four reports in order: the click, the emptied field, the move to record 2 and
    // the move back. The value "1" from the start is absent because the connection was made after
    // it was shown.
    EXPECT_EQ(seen, (QStringList{"2", "", "2", ""}));
    // One Tab stop: the first choice when none is checked.
    EXPECT_EQ(radio->choiceButton(0)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(radio->choiceButton(1)->focusPolicy(), Qt::ClickFocus);
}

// After every user action each control shows what the record holds: the drop-down, the radio
// group (the same field), the edit and the label (the same field), the memo.
TEST_F(BoundControlsTest, EveryControlShowsWhatTheRecordHoldsAfterEachUserAction) {
    auto clickChoice = [](QRadioButton* choice) {
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    };
    // Picks by zero-based position, so 2 is the item "3". The list opens in a window of its own,
    // which must be on screen before the click, and the item's rectangle is in the coordinates of
    // the list's viewport.
    auto pickFromList = [this](int item) {
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect at = list->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    };
    struct Step {
        const char* action;
        std::function<void()> act;
    };
    // The steps build on each other, so their order matters. R runs 1 at the start, then 2, 2, 1,
    // 2, 1, 3, 4, 1; at 3 and 4 no choice is ticked. The last two steps visit record 2 and return.
    const Step steps[] = {
        {"click choice Two", [&] { clickChoice(radio->choiceButton(1)); }},
        {"click the ticked Two", [&] { clickChoice(radio->choiceButton(1)); }},
        {"Up arrow on the choices", [&] { QTest::keyClick(radio->choiceButton(1), Qt::Key_Up); }},
        {"Down arrow on the drop-down",
         [&] {
             combo->setFocus();
             QTest::keyClick(combo, Qt::Key_Down);
         }},
        {"Up arrow on the drop-down", [&] { QTest::keyClick(combo, Qt::Key_Up); }},
        {"pick item 3 from the list", [&] { pickFromList(2); }},
        {"type 4 into the drop-down and leave",
         [&] {
             typeInto(combo, "4");
             QTest::keyClick(combo, Qt::Key_Tab);
         }},
        {"Space on choice One",
         [&] {
             radio->choiceButton(0)->setFocus();
             QTest::keyClick(radio->choiceButton(0), Qt::Key_Space);
         }},
        {"type into the edit and leave with Enter",
         [&] {
             typeInto(value, "12.34");
             QTest::keyClick(value, Qt::Key_Return);
         }},
        {"type into the memo and leave",
         [&] {
             typeInto(memo, "");
             QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(memo, " more");
             QTest::keyClick(memo, Qt::Key_Tab);
         }},
        {"another record", [&] { table.setRecNo(2); }},
        {"back again", [&] { table.setRecNo(1); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        // The expected values are read from the record after each step, not listed per step, so a
        // new step needs no expectations of its own.
        const QString r = QString::fromStdString(table.field("R").asString());
        EXPECT_EQ(combo->currentText(), r);
        EXPECT_EQ(radio->choiceButton(0)->isChecked(), r == "1");
        EXPECT_EQ(radio->choiceButton(1)->isChecked(), r == "2");
        EXPECT_EQ(radio->value(), r);
        const QString x = QString::fromStdString(table.field("X").displayText());
        EXPECT_EQ(value->text(), x);
        EXPECT_EQ(label->text(), x);
        EXPECT_EQ(memo->toPlainText(), QString::fromStdString(table.field("M").asString()));
        EXPECT_TRUE(prompts.messages.empty());
    }
    // The steps stored what they chose.
    EXPECT_EQ(table.field("R").asString(), "1");
    // The edit shows "12.3", but the typed 12.34 must be stored in full and survive the move to
    // record 2 and back.
    EXPECT_DOUBLE_EQ(table.field("X").asDouble(), 12.34);
    EXPECT_EQ(table.field("M").asString(), "notes more");
}

TEST_F(BoundControlsTest, ControlsOfAFieldTheTableNoLongerHasShowNothingAndWriteNothing) {
    // MakeTable defines no field of this name, so the control has nothing to read from or write
    // to. Typing and leaving must end with an empty text and no message.
    auto* stray = new BoundLineEdit(binding, "Missing", window.get());
    EXPECT_EQ(stray->text(), "");
    typeInto(stray, "1");
    QTest::keyClick(stray, Qt::Key_Tab);
    EXPECT_EQ(stray->text(), "");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(BoundControlsTest, ControlsOutlivingTheirBindingWriteNothing) {
    // A window's binding member goes before its child widgets do.
    auto early = std::make_unique<RecordBinding>(table, prompts);
    auto* edit = new BoundLineEdit(*early, "X", window.get());
    // The binding goes while its control is still alive. The typing and the Tab after it would
    // normally edit and write the field, so they must not reach the destroyed binding.
    early.reset();
    typeInto(edit, "9");
    QTest::keyClick(edit, Qt::Key_Tab);
    // Deleted here so that the control's destructor also runs without a binding inside this test.
    // Qt takes a deleted child off its parent, so the window does not delete it again.
    delete edit;
    EXPECT_DOUBLE_EQ(table.field("X").asDouble(), 45.8);
}

} // namespace
} // namespace korva
