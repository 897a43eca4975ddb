// The Risk Drivers window's layout while the user tries chances of a loss: the answers change
// length, the charts beside them keep their place.
#include "app/parts/chart_picture.h"
#include "app/risk_drivers_window.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/progress_display.h"
#include "ports/user_prompts.h"
#include "support/fake_clock.h"
#include "support/fixed_seed_runs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace korva {
namespace {

// Lets the layouts take in what the last search changed.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Whatever the answer says ("none" with its note, "above $X", a price), each chart keeps the
// width it opened with, and every answer is shown whole.
TEST(RiskDriversLayout, ChartsKeepTheirWidthWhateverTheAnswerSays) {
    testing::FakeClock clock;
    Workspace workspace(clock);
    CollectingPrompts prompts;
    test::RunOnFixedSeeds(workspace, prompts, {1, 2}, 1000);
    RiskDriversWindow window(workspace, prompts);
    ASSERT_TRUE(window.Reload());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    const int widths[] = {window.chartPicture(1)->width(), window.chartPicture(2)->width()};

    QSet<QString> answers;
    for (const char* chance : {"0", "100", "12.5", "10"}) {
        window.chanceEdit()->setText(QString::fromLatin1(chance));
        QTest::keyClick(window.chanceEdit(), Qt::Key_Return);
        Settle();
        for (int scenario = 1; scenario <= 2; ++scenario) {
            QLabel* answer = window.purchaseLabel(scenario);
            answers.insert(answer->text());
            EXPECT_EQ(window.chartPicture(scenario)->width(), widths[scenario - 1])
                << "chance " << chance << ": " << answer->text().toStdString();
            EXPECT_GE(answer->height(), answer->heightForWidth(answer->width()))
                << "chance " << chance << ": " << answer->text().toStdString();
        }
    }
    EXPECT_GE(answers.size(), 4) << "the answers should differ from chance to chance";
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace korva
