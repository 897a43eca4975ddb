// The message boxes behind the core's questions and messages.

#include "app/qt_user_prompts.h"
#include "main_window_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>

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
