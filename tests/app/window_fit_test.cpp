// Every window opens inside the screen's free area: at its design size on a desk screen, and as
// large as fits, with its content scrolling, on a 1024 x 768 laptop screen.
#include "app/analysis_window.h"
#include "app/input_window.h"
#include "app/marketing_plans_window.h"
#include "app/parts/window_fit.h"
#include "app/ration_window.h"
#include "app/risk_drivers_window.h"
#include "main_window_fixture.h"
#include "support/fixed_seed_runs.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

QScreen* ScreenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String(name))
            return screen;
    }
    return nullptr;
}

// The frame a window manager adds, as the windows assume it before any window is framed.
const QMargins kFrame{4, 30, 4, 4};

TEST(FittedSizeTest, TheDesignSizeWhereItFitsElseAsMuchAsFits) {
    const QRect desk(0, 0, 1280, 1024), laptop(1280, 0, 1024, 768);
    struct Case {
        QSize design;
        QRect area;
        QSize fitted;
    } cases[] = {
        {{1040, 760}, desk, {1040, 760}},
        {{1040, 760}, laptop, {1016, 734}},
        {{1120, 760}, laptop, {1016, 734}},
        {{811, 664}, laptop, {811, 664}},
        {{900, 760}, QRect(0, 0, 1024, 740), {900, 706}}, // a panel takes 28 pixels
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedSize(c.design, c.area, kFrame), c.fitted) << c.design.width();
}

// Puts a window not yet shown on `screen`, as a window manager does where the window is opened.
void PutOn(QWidget* window, QScreen* screen) {
    window->setScreen(screen);
    window->move(screen->availableGeometry().topLeft() + QPoint(20, 20));
}

class WindowFitTest : public testing::MainWindowFixture {
protected:
    // Shows `window` on `screen` and checks that it lies inside the screen's free area, frame
    // and all.
    void ExpectInside(QWidget* window, QScreen* screen, const char* what) {
        ASSERT_NE(screen, nullptr);
        PutOn(window, screen);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << what;
        const QRect outer = window->frameGeometry();
        EXPECT_TRUE(screen->availableGeometry().contains(outer))
            << what << " at " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
            << outer.height() << " on " << screen->name().toStdString();
        window->hide();
    }
};

TEST_F(WindowFitTest, EveryWindowOpensInsideALaptopScreenAndAtItsDesignSizeOnADeskScreen) {
    start();
    // Runs, for the windows that show them.
    workspace.scenarios() = CreateScenarioTable(workspace.scenarios().formatSettings());
    test::RunOnFixedSeeds(workspace, prompts, {1, 2}, 1000);
    for (const char* name : {"laptop", "desk"}) {
        QScreen* screen = ScreenNamed(name);
        TInputForm input(workspace, prompts);
        TRationForm rations(workspace, prompts);
        TChartForm analysis(workspace, prompts);
        RiskDriversWindow drivers(workspace, prompts);
        ASSERT_TRUE(drivers.Reload());
        MarketingPlansWindow plans(workspace, prompts);
        ASSERT_TRUE(plans.Reload());
        ExpectInside(form.get(), screen, "main window");
        ExpectInside(welcome.get(), screen, "welcome window");
        ExpectInside(&input, screen, "input window");
        ExpectInside(&rations, screen, "ration window");
        ExpectInside(&analysis, screen, "analysis window");
        ExpectInside(&drivers, screen, "Risk Drivers");
        ExpectInside(&plans, screen, "Marketing Plans");
        if (QLatin1String(name) == QLatin1String("desk")) {
            EXPECT_EQ(analysis.size(), TChartForm::kDesignSize);
            EXPECT_EQ(drivers.size(), QSize(1040, 760));
            EXPECT_EQ(plans.size(), QSize(1120, 760));
        }
    }
}

// On the laptop screen the analysis window's content keeps its design size and scrolls: the
// table's last column and the chart's axis title are reached with the scroll bars.
TEST_F(WindowFitTest, TheAnalysisContentScrollsOnALaptopScreen) {
    TChartForm analysis(workspace, prompts);
    ASSERT_NE(ScreenNamed("laptop"), nullptr);
    PutOn(&analysis, ScreenNamed("laptop"));
    analysis.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&analysis));
    auto* scroll = analysis.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* content = scroll->widget();
    EXPECT_GE(content->width(), TChartForm::kDesignSize.width());
    EXPECT_GE(content->height(), TChartForm::kDesignSize.height());
    EXPECT_LT(analysis.width(), TChartForm::kDesignSize.width());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(),
              content->width() - scroll->viewport()->width());
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace korva
