// Texts that a cell, an edit or a label cuts off show in full in a tooltip while the pointer rests
// on them; texts that fit show none.
#include "app/controls/bound_label.h"
#include "app/controls/bound_line_edit.h"
#include "app/input_window.h"
#include "app/ration_window.h"
#include "app/scenario_grid.h"
#include "data/scenario_table.h"
#include "evaluation/workspace.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace korva {
namespace {

// The tooltip the pointer resting at `at` in `widget` brings up ("" for none).
QString TooltipAt(QWidget* widget, QPoint at) {
    // A tooltip from an earlier case fades out first.
    QToolTip::hideText();
    // Waits up to two seconds for the old tooltip to go, because the visibility check at the end
    // can't tell it from a new one. On a timeout the case is marked failed but still runs on.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // The event is sent straight to the widget, so no real pointer or hover delay is involved, and
    // the handler has run by the time sendEvent returns. It carries the same point in widget and
    // in screen coordinates.
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString TooltipOf(QWidget* widget) {
    return TooltipAt(widget, widget->rect().center());
}

const QString kLongName = QStringLiteral("Rolled barley with canola meal"); // 30 characters
const QString kLongDescription =
    QStringLiteral("Spring steers on barley silage, sold in the fall"); // 48 characters

class CutOffTextsTest : public ::testing::Test {
public:
    // Writes to whichever ration record is current; `ingredient` is the number that ends the
    // field's name, so 1 gives "Name1".
    void setName(int ingredient, const QString& name) {
        RecordSet& rations = workspace.rations();
        rations.edit();
        rations.field("Name" + std::to_string(ingredient)).setString(name.toStdString());
        rations.post();
    }
    // Leaves `scenario` as the current record, so the input window's Description edit then shows
    // the text set here.
    void setDescription(int scenario, const QString& text) {
        RecordSet& scenarios = workspace.scenarios();
        scenarios.setRecNo(scenario);
        scenarios.edit();
        scenarios.field(scenario::Description).setString(text.toStdString());
        scenarios.post();
    }

    // The clock is declared before the workspace that is built on it, so it also outlives it.
    SteadyClock clock;
    Workspace workspace{clock};
    CollectingPrompts prompts;
};

TEST_F(CutOffTextsTest, IngredientNamesAndDescriptionsInEditsAndLabels) {
    TRationForm rations{workspace, prompts};
    TInputForm input{workspace, prompts};
    setName(1, kLongName);
    setName(2, QStringLiteral("Barley"));
    setDescription(1, kLongDescription);
    rations.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rations));
    input.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));

    // Finds a panel label by the field it is bound to. A field without a label gives null, which
    // the loop over the cases checks for.
    auto panelLabel = [&input](const char* field) -> QWidget* {
        for (BoundLabel* label : input.findChildren<BoundLabel*>()) {
            if (label->fieldName() == field)
                return label;
        }
        return nullptr;
    };
    struct Case {
        const char* where;
        QWidget* widget;
        QString tooltip;
    };
    const Case cases[] = {
        {"ration window, a long name", rations.edit("Name1"), kLongName},
        {"ration window, a short name", rations.edit("Name2"), QString()},
        {"input window's ration panel, a long name", panelLabel("Name1"), kLongName},
        {"input window's ration panel, a short name", panelLabel("Name2"), QString()},
        {"input window, a long description", input.edit("Description"), kLongDescription},
        {"input window, a number that fits", input.edit("InWt"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Stops the test here, since TooltipOf would dereference the null pointer.
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(TooltipOf(c.widget), c.tooltip);
    }
    input.hide();
    rations.hide();
}

TEST_F(CutOffTextsTest, LongDescriptionsInTheMainGrid) {
    setDescription(2, kLongDescription);
    setDescription(3, QStringLiteral("Heifers"));
    ScenarioGridView grid{workspace.scenarios()};
    grid.resize(700, 600);
    // The first two columns get 100 pixels and the others 70, too narrow for the 48-character
    // description but wide enough for "Heifers".
    for (int column = 0; column < grid::Columns; ++column)
        grid.setColumnSize(column, column < 2 ? 100 : 70);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // visualRect answers in viewport coordinates, so the events below go to the viewport and not
    // to the grid itself.
    auto centreOf = [&](int row, int column) {
        return grid.visualRect(grid.model()->index(row, column)).center();
    };
    // Rows are fields and columns are scenarios, with scenario n in column n + 1: the description
    // set for scenario 2 is in column 3, and that of scenario 3 in column 4.
    EXPECT_EQ(TooltipAt(grid.viewport(), centreOf(scenario::Description, 3)), kLongDescription);
    EXPECT_EQ(TooltipAt(grid.viewport(), centreOf(scenario::Description, 4)), QString());
    EXPECT_EQ(TooltipAt(grid.viewport(), centreOf(0, 3)), QString()); // the heading "2"
}

} // namespace
} // namespace korva
