// The message boxes behind the core's questions and messages.

#include "app/desktop/qt_user_prompts.h"
#include "app/input_window.h"
#include "main_window_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace korva::testing {
namespace {

// Answers the next message box by pressing `button` (or Escape when it is NoButton).
void AnswerNextBox(QMessageBox::StandardButton button, QString* title, QString* text,
                   int* buttonCount) {
    OnNextModal([=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        *title = box->windowTitle();
        *text = box->text();
        *buttonCount = static_cast<int>(box->buttons().size());
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

TEST(QtUserPromptsTest, QuestionsAnswerWithTheButtonPressed) {
    QtUserPrompts prompts;
    struct Case {
        bool withCancel;
        QMessageBox::StandardButton pressed; // NoButton: Escape
        Answer answer;
        int buttons;
    } cases[] = {
        {true, QMessageBox::Yes, Answer::Yes, 3},
        {true, QMessageBox::No, Answer::No, 3},
        {true, QMessageBox::Cancel, Answer::Cancel, 3},
        {true, QMessageBox::NoButton, Answer::Cancel, 3},
        {false, QMessageBox::NoButton, Answer::No, 2},
    };
    for (const Case& c : cases) {
        QString title, text;
        int buttons = 0;
        AnswerNextBox(c.pressed, &title, &text, &buttons);
        EXPECT_EQ(prompts.ask("Confirm", "Do you want to save the input data?", c.withCancel),
                  c.answer);
        EXPECT_EQ(title, "Confirm");
        EXPECT_EQ(text, "Do you want to save the input data?");
        EXPECT_EQ(buttons, c.buttons);
    }
}

// A message opens centred on the window it is about, short or long, also when that window is not
// (or no longer) the active one.
TEST(QtUserPromptsTest, AMessageIsCentredOnItsWindow) {
    QtUserPrompts prompts;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Scenario input"));
    window.setGeometry(200, 150, 811, 664);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const std::string& text :
         {std::string("Scenario 3: Out Weight less than 1,000 lbs"),
          std::string("'1,07' is not a valid floating point value for Scenario 2, Purchase Price "
                      "($/lb). Please type a number with \".\" as the decimal point and no "
                      "\"$\", \"%\" or digit grouping, such as 1.07.")}) {
        QPoint offset(-1000, -1000);
        OnNextModal([&](QWidget* box) {
            QApplication::processEvents();
            offset = box->frameGeometry().center() - window.frameGeometry().center();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        prompts.showMessage("Warning", text);
        EXPECT_LE(std::abs(offset.x()), 2) << text;
        EXPECT_LE(std::abs(offset.y()), 2) << text;
    }
}

TEST(QtUserPromptsTest, MessagesHaveOneOkButtonAndTheirTitle) {
    QtUserPrompts prompts;
    QString title, text;
    int buttons = 0;
    AnswerNextBox(QMessageBox::Ok, &title, &text, &buttons);
    prompts.showMessage("Warning!", "No guide.");
    EXPECT_EQ(title, "Warning!");
    EXPECT_EQ(text, "No guide.");
    EXPECT_EQ(buttons, 1);
}

// The scenario checks refuse a run from the input window with a plain message: one OK button
// and no icon.
TEST(QtUserPromptsTest, ScenarioCheckMessagesFromTheInputWindowHaveOneOkButtonAndNoIcon) {
    SteadyClock clock;
    Workspace workspace{clock};
    QtUserPrompts prompts;
    TInputForm form{workspace, prompts};
    RecordSet& scenarios = workspace.scenarios();
    scenarios.setRecNo(1);
    scenarios.edit();
    scenarios.field("OutWtFinish").setDouble(1195);
    scenarios.field("BasisL").setString(""); // blank in the futures mode
    scenarios.post();
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Critical;
        int buttons = 0;
    } seen;
    OnNextModal(
        [&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seen = {box->windowTitle(), box->text(), box->icon(),
                    static_cast<int>(box->buttons().size())};
            QTest::keyClick(box, Qt::Key_Return);
        },
        &form);
    QTest::mouseClick(form.runButton(), Qt::LeftButton);
    EXPECT_EQ(seen.title, "Warning");
    EXPECT_EQ(seen.text, "Blank value: Basis Low");
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(form.isVisible()); // refused: the window stays for the correction
    form.hide();
}

TEST(QtUserPromptsTest, BusyCursorNestsAndIsRestored) {
    {
        QtUserPrompts prompts;
        prompts.setBusy(true);
        prompts.setBusy(true);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        prompts.setBusy(false);
        EXPECT_NE(QApplication::overrideCursor(), nullptr); // the outer operation still runs
        prompts.setBusy(false);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        prompts.setBusy(false); // one too many changes nothing
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        prompts.setBusy(true);
    }
    // Dropping the prompts in the middle of a busy spell leaves no hourglass behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace korva::testing
