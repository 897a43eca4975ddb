/*
 * Shows the simulated scenarios one below the other, each with a table of hedging plans whose
 * share, price and cost can be typed over, and a chart of the plans' ROE. Reload collects the
 * plans from the workspace into plans_ and rebuilds panels_ to match, so one index serves both
 * lists. A finished edit goes through commitEdit, which checks it, stores it in the workspace and
 * asks evaluations_ for that one line. The result comes back through lineEvaluated, which updates
 * plans_, the labels and the chart and has the new line spoken. Printing and exporting first wait
 * for the evaluations still pending, so Reload has to come before either has anything to show.
 */
#include "app/marketing_plans_window.h"

#include "app/controls/enter_key_filter.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "app/parts/chart_image.h"
#include "app/parts/chart_picture.h"
#include "app/parts/csv_export.h"
#include "app/parts/scenario_panels.h"
#include "app/parts/side_panel.h"
#include "app/parts/spoken_events.h"
#include "app/parts/window_fit.h"
#include "app/parts/window_teardown.h"
#include "chart/chart_text.h"
#include "chart/plan_curves.h"
#include "chart/sim_chart.h"
#include "data/input_hints.h"
#include "data/number_format.h"
#include "data/plans_part.h"
#include "data/spoken_caption.h"
#include "evaluation/plans_csv.h"
#include "evaluation/plans_view.h"
#include "evaluation/run_inputs.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <new>

namespace korva {

namespace {

// The chart's fonts grow with its width; at the analysis window's proportions its titles and
// labels keep clear of the curves.
constexpr int kChartWidth = 680;
constexpr int kChartHeight = 300;
constexpr int kFirstFigureColumn = 4; // plan name, then the three parameter edits
// The edits of a line are made and refilled by walking this list; where each one goes is decided
// by Index, not by its place here.
constexpr std::array<PlanParameter, 3> kParameters = {PlanParameter::Share, PlanParameter::Price,
                                                      PlanParameter::Cost};

// The enumerator's value is used as a position in a line's edits, in the object name stems and,
// plus one, as the grid column. Share, Price and Cost therefore have to stay 0, 1 and 2, or an
// edit lands under the wrong header and Reload gives the focus to something other than the share.
std::size_t Index(PlanParameter parameter) {
    return static_cast<std::size_t>(parameter);
}

// What the user calls the parameter: "share covered", "strike price", "premium", ...
std::string ParameterName(PlanKind kind, PlanParameter parameter) {
    switch (parameter) {
    case PlanParameter::Share:
        return "share covered";
    case PlanParameter::Price:
        return PlanPriceName(kind);
    case PlanParameter::Cost:
        return PlanCostName(kind);
    }
    // Reached only with a value that is none of the three cases; the empty name keeps the function
    // defined for it.
    return {};
}

// Reads the field that SetValue writes. A new parameter needs a case in both, otherwise it shows
// as 0 and typing it changes nothing.
double ValueOf(const MarketingPlan& plan, PlanParameter parameter) {
    switch (parameter) {
    case PlanParameter::Share:
        return plan.sharePercent;
    case PlanParameter::Price:
        return plan.price;
    case PlanParameter::Cost:
        return plan.cost;
    }
    return 0.0;
}

// Changes the one field and checks nothing; commitEdit works on a copy and tests the whole plan
// afterwards.
void SetValue(MarketingPlan& plan, PlanParameter parameter, double value) {
    switch (parameter) {
    case PlanParameter::Share:
        plan.sharePercent = value;
        break;
    case PlanParameter::Price:
        plan.price = value;
        break;
    case PlanParameter::Cost:
        plan.cost = value;
        break;
    }
}

QLabel* HeaderLabel(QString text, QWidget* parent) {
    // A number stays with its percent sign, and a unit goes whole onto a line of its own.
    text.replace(QStringLiteral(" %"), QStringLiteral("\u00A0%"));
    // "Premium or commission (US$/lb)" becomes "Premium or commission" with "(US$/lb)" below it,
    // which keeps the column narrow.
    text.replace(QStringLiteral(" ("), QStringLiteral("\n("));
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

// Builds only the frame: the button panel on the left and an empty scroll area. The scenario
// panels come with Reload, after NameControlsFromCaptions has run, so buildScenarioPanel has to
// give its own controls their spoken names.
MarketingPlansWindow::MarketingPlansWindow(Workspace& workspace, UserPrompts& prompts,
                                           QWidget* parent)
    : QDialog(parent), workspace_(workspace), prompts_(prompts),
      evaluations_([this](const PlanLineTask& task, const std::optional<PlanOutcome>& outcome) {
          lineEvaluated(task, outcome);
      }) {
    setWindowTitle(QString::fromLatin1(kMarketingPlansCaption));
    setObjectName(QStringLiteral("MarketingPlansForm"));
    setSizeGripEnabled(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildLeftPanel());

    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    panelsHost_ = new QWidget(scroll);
    panelsLayout_ = new QVBoxLayout(panelsHost_);
    panelsLayout_->setContentsMargins(6, 6, 6, 6);
    scroll->setWidget(panelsHost_);
    scroll->setAccessibleName(QStringLiteral("Marketing plans of the scenarios"));
    layout->addWidget(scroll, 1);

    OpenInsideScreen(this, QSize(1120, 760));
    NameControlsFromCaptions(this);
}

// Qt deletes the child widgets in the base class destructor, when this class's own members are
// already gone. An edit that lost the focus at that moment would still call commitEdit on them, so
// the controls are disconnected first.
MarketingPlansWindow::~MarketingPlansWindow() {
    DisconnectControlsFrom(this);
}

// The print button only emits printRequested; making the report is left to whoever is connected to
// the signal.
QWidget* MarketingPlansWindow::buildLeftPanel() {
    ReportWindowButtons buttons;
    buttons.printText = QStringLiteral("Print\nMarketing\nPlans");
    buttons.printHint = QStringLiteral("Print the marketing plans of every scenario");
    buttons.exportHint = QStringLiteral("Save the table of every scenario's plans as a CSV file");
    buttons.close = [this] { close(); };
    buttons.print = [this] {
        evaluations_.finish(); // the report shows every changed plan's figures
        emit printRequested();
    };
    buttons.exportCsv = [this] { ExportCsvClick(); };
    buttons.userGuide = [this] { OpenUserGuide(prompts_); };
    return MakeReportWindowPanel(this, buttons);
}

QPushButton* MarketingPlansWindow::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

const MarketingPlansWindow::ScenarioPanel* MarketingPlansWindow::panel(int scenario) const {
    return PanelOfScenario(panels_, scenario);
}

// Looks the line up by plan kind, not by position. The result is null for a scenario without a
// panel, and also for a parameter the plan has no edit for, such as the share of the unhedged
// line.
QLineEdit* MarketingPlansWindow::parameterEdit(int scenario, PlanKind kind,
                                               PlanParameter parameter) const {
    if (const ScenarioPanel* p = panel(scenario)) {
        for (const LineWidgets& line : p->lines) {
            if (line.kind == kind) {
                return line.edits[Index(parameter)];
            }
        }
    }
    return nullptr;
}

// Here the line counts from 0 by position in the table, and the figure from 0 to kPlanFigureCount
// - 1. Negative values have to be refused before the casts, which would turn them into huge
// indexes.
QLabel* MarketingPlansWindow::figureLabel(int scenario, int line, int figure) const {
    const ScenarioPanel* p = panel(scenario);
    if (p == nullptr || line < 0 || line >= static_cast<int>(p->lines.size()) || figure < 0 ||
        figure >= kPlanFigureCount) {
        return nullptr;
    }
    return p->lines[static_cast<std::size_t>(line)].figures[static_cast<std::size_t>(figure)];
}

QGroupBox* MarketingPlansWindow::scenarioGroup(int scenario) const {
    const ScenarioPanel* p = panel(scenario);
    return p != nullptr ? p->group : nullptr;
}

ChartPicture* MarketingPlansWindow::chartPicture(int scenario) const {
    const ScenarioPanel* p = panel(scenario);
    return p != nullptr ? p->chart : nullptr;
}

// ---- Content ----------------------------------------------------------------------------------

bool MarketingPlansWindow::Reload() {
    evaluations_.forget(); // every line is evaluated anew below
    // Collected into a local list, so that running out of memory or finding no simulated scenario
    // leaves plans_ and the panels of the last showing in place, with false returned to the
    // caller.
    std::vector<ScenarioPlans> plans;
    {
        const BusyCursor busy(prompts_);
        // Kept in a member because commitEdit hands the same questions to the evaluation of a
        // single line; with others, the new figures would not answer what the rest of the table
        // answers.
        questions_ = QuestionsOfAnalysis(workspace_);
        try {
            plans = CollectPlans(workspace_, questions_);
        } catch (const std::bad_alloc&) {
            prompts_.showMessage("Error", "Not enough memory to evaluate the marketing plans.");
            return false;
        }
    }
    if (plans.empty()) {
        prompts_.showMessage("Warning",
                             "There are no simulated scenarios yet. Run a simulation first.");
        return false;
    }
    plans_ = std::move(plans);
    rebuildPanels();
    if (!panels_.empty() && !panels_[0].lines.empty() && panels_[0].lines.size() > 1) {
        // The first plan's share has the focus, and is in sight: the panels are new, and the
        // view starts at their top, not where the last showing left it.
        panels_[0].lines[1].edits[0]->setFocus();
        scroll_->verticalScrollBar()->setValue(0);
        scroll_->horizontalScrollBar()->setValue(0);
    }
    return true;
}

// Works in two passes: the panels are first built with empty edits and figures, then filled from
// plans_ by the same functions that refresh them later. The second pass needs panels_[i] to belong
// to plans_[i].
void MarketingPlansWindow::rebuildPanels() {
    RebuildPanels(panels_, panelsLayout_, plans_.size(),
                  [this](std::size_t i) { return buildScenarioPanel(i); });
    for (std::size_t i = 0; i < plans_.size(); ++i) {
        showParameters(i);
        showFigures(i);
    }
}

// Makes the widgets for plans_[index] and appends their record to panels_ itself at the end. Calls
// must therefore come in rising index order, or the two lists no longer correspond. The edits and
// figures stay blank until showParameters and showFigures run.
QWidget* MarketingPlansWindow::buildScenarioPanel(std::size_t index) {
    const ScenarioPlans& plans = plans_[index];
    ScenarioPanel p;
    p.scenario = plans.scenario;

    auto* group = new QGroupBox(
        QString::fromStdString(RunHeading(plans.scenario, plans.inputsChanged) + plans.description),
        panelsHost_);
    group->setObjectName(QStringLiteral("GroupScenario%1").arg(plans.scenario));
    p.group = group;
    auto* rows = new QVBoxLayout(group);

    auto* facts = new QLabel(QString::fromStdString(PlansRunLine(plans)), group);
    facts->setObjectName(QStringLiteral("LabelRun%1").arg(plans.scenario));
    rows->addWidget(facts);
    if (plans.inputsChanged) {
        auto* note = new QLabel(QString::fromLatin1(kInputsChangedNote), group);
        note->setObjectName(QStringLiteral("LabelNote%1").arg(plans.scenario));
        note->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
        note->setWordWrap(true);
        rows->addWidget(note);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    const char* currency = plans.canadianMode ? "C$" : "US$";
    const auto captions = PlanColumnCaptions(plans.questions);
    const QString headers[kFirstFigureColumn] = {
        QStringLiteral("Plan"), QStringLiteral("Share covered (%)"),
        QStringLiteral("Price (%1/lb)").arg(QLatin1String(currency)),
        QStringLiteral("Premium or commission (%1/lb)").arg(QLatin1String(currency))};
    for (int c = 0; c < kFirstFigureColumn; ++c) {
        grid->addWidget(HeaderLabel(headers[c], group), 0, c);
    }
    // Two captions come before those of the figures, while the grid has four columns before them.
    // Figure 0 thus takes captions[2] and stands in column 4, figure 1 takes captions[3] and
    // stands in column 5.
    for (int f = 0; f < kPlanFigureCount; ++f) {
        grid->addWidget(
            HeaderLabel(QString::fromStdString(captions[static_cast<std::size_t>(f) + 2]), group),
            0, kFirstFigureColumn + f);
    }

    for (std::size_t l = 0; l < plans.lines.size(); ++l) {
        const PlanKind kind = plans.lines[l].plan.kind;
        const int row = static_cast<int>(l) + 1;
        LineWidgets line;
        line.kind = kind;
        // The plan's name is a Tab stop before its edits: a screen reader reads the whole line
        // there, every figure after its caption.
        auto* name = new QLabel(QString::fromLatin1(PlanName(kind)), group);
        name->setObjectName(QStringLiteral("LabelPlan%1_%2").arg(plans.scenario).arg(l));
        ReadLabelOnTab(name);
        grid->addWidget(name, row, 0);
        line.name = name;
        for (const PlanParameter parameter : kParameters) {
            // The unhedged line gets no edits at all, and a plan without a cost gets only share
            // and price. Code that uses line.edits must allow for the missing ones, as
            // showParameters does with its null test.
            const bool shown =
                kind != PlanKind::None && !(parameter == PlanParameter::Cost && !PlanHasCost(kind));
            if (!shown) {
                continue;
            }
            auto* edit = new QLineEdit(group);
            ReadWholeValueOnTab(edit);
            EnterMovesOn(edit);
            const int k = static_cast<int>(kind);
            const char* stems[] = {"EditShare", "EditPrice", "EditCost"};
            // The last number is the value of the plan kind, not the line's position: the price of
            // the kind with value 2 in scenario 1 is EditPrice1_2. The labels of the same row
            // count lines instead.
            edit->setObjectName(QStringLiteral("%1%2_%3")
                                    .arg(QLatin1String(stems[Index(parameter)]))
                                    .arg(plans.scenario)
                                    .arg(k));
            edit->setMaximumWidth(90);
            edit->setAlignment(Qt::AlignRight);
            const QString what = QString::fromStdString(ParameterName(kind, parameter));
            const QString planText = QString::fromStdString(PlanNameInText(kind));
            edit->setToolTip(
                parameter == PlanParameter::Share
                    ? QStringLiteral("The share of the sale the %1 covers, 0 to 100").arg(planText)
                    : QStringLiteral("The %1 of the %2, %3/lb")
                          .arg(what, planText, QLatin1String(currency)));
            edit->setAccessibleName(QStringLiteral("Scenario %1 %2 %3")
                                        .arg(plans.scenario)
                                        .arg(QLatin1String(PlanName(kind)), what));
            // The handler keeps the scenario number by value. The reference `plans` points into
            // plans_, which the next Reload replaces, so commitEdit searches for the number again
            // each time.
            const int scenario = plans.scenario;
            // Qt sends editingFinished on Enter as well as when the focus leaves, so commitEdit
            // has to cope with being called for a text that changes nothing.
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, scenario, kind, parameter] { commitEdit(scenario, kind, parameter); });
            grid->addWidget(edit, row, 1 + static_cast<int>(Index(parameter)));
            line.edits[Index(parameter)] = edit;
        }
        for (int f = 0; f < kPlanFigureCount; ++f) {
            auto* figure = new QLabel(group);
            figure->setObjectName(
                QStringLiteral("LabelFigure%1_%2_%3").arg(plans.scenario).arg(l).arg(f));
            figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(figure, row, kFirstFigureColumn + f);
            line.figures[static_cast<std::size_t>(f)] = figure;
        }
        p.lines.push_back(line);
    }
    // The empty column after the last figure takes the spare width, which keeps the table's
    // columns together at the left in a wide window.
    grid->setColumnStretch(kFirstFigureColumn + kPlanFigureCount, 1);
    rows->addLayout(grid);

    p.chart = new ChartPicture(group);
    p.chart->setObjectName(QStringLiteral("ImagePlans%1").arg(plans.scenario));
    p.chart->setFixedSize(kChartWidth, kChartHeight);
    // Only the index is captured, because plans_ and its lines are replaced while the picture
    // lives on. Each drawing reads the plans as they are at that moment, and an index past their
    // end draws nothing.
    p.chart->setDrawFunction([this, index](QImage& image, int width, int height) {
        if (index < plans_.size()) {
            const ScenarioPlans& shown = plans_[index];
            TSimChart chart([&shown] { return PlanCurves(shown); });
            chart.Format = workspace_.formatSettings();
            DrawChartOnImage(chart, image, width, height);
        }
    });
    p.chart->setAccessibleName(group->title() + QStringLiteral(", chart of the plans' ROE"));
    p.chart->setDescribeFunction([this, index] {
        return index < plans_.size() ? QString::fromStdString(RoeChartDescription(
                                           PlanCurves(plans_[index]), workspace_.formatSettings()))
                                     : QString();
    });
    rows->addWidget(p.chart, 0, Qt::AlignLeft);

    panels_.push_back(p);
    return group;
}

// Writes the plans' values into the edits, which also discards a refused text. QLineEdit does not
// send editingFinished for setText, so this does not lead back into commitEdit.
void MarketingPlansWindow::showParameters(std::size_t index) {
    if (index >= plans_.size() || index >= panels_.size()) {
        return;
    }
    // commitEdit parses with the same separator; if the two differed, a value shown here could not
    // be read back.
    const char decimal = workspace_.formatSettings().decimalSeparator;
    const ScenarioPlans& plans = plans_[index];
    for (std::size_t l = 0; l < plans.lines.size() && l < panels_[index].lines.size(); ++l) {
        for (const PlanParameter parameter : kParameters) {
            QLineEdit* edit = panels_[index].lines[l].edits[Index(parameter)];
            const QString shown = QString::fromStdString(
                FormatGeneral(ValueOf(plans.lines[l].plan, parameter), decimal));
            // An unchanged text is not set again: a screen reader hears every text set, and
            // the new line would be lost among them.
            if (edit != nullptr && edit->text() != shown)
                edit->setText(shown);
        }
    }
}

// Refreshes a whole scenario from plans_: figures, their spoken names, the reading of each line
// and the chart. It is also what replaces the "being evaluated" name that showBusy gives a line.
void MarketingPlansWindow::showFigures(std::size_t index) {
    if (index >= plans_.size() || index >= panels_.size()) {
        return;
    }
    const ScenarioPlans& plans = plans_[index];
    const auto captions = PlanColumnCaptions(plans.questions);
    for (std::size_t l = 0; l < plans.lines.size() && l < panels_[index].lines.size(); ++l) {
        const auto texts = PlanFigureTexts(plans.lines[l], workspace_.formatSettings());
        // Read aloud, a figure says whose it is and what it is: "Scenario 1 Unhedged, Mean
        // profit ($/head), $380.58".
        const std::string line =
            "Scenario " + std::to_string(plans.scenario) + " " + PlanName(plans.lines[l].plan.kind);
        for (std::size_t f = 0; f < texts.size(); ++f) {
            QLabel* figure = panels_[index].lines[l].figures[f];
            const QString text = QString::fromStdString(texts[f]);
            const QString name =
                QString::fromStdString(SpokenCell(line, captions[f + 2], texts[f]));
            if (figure->text() != text)
                figure->setText(text);
            if (figure->accessibleName() != name)
                figure->setAccessibleName(name);
        }
        const QString reading = QStringLiteral("Scenario %1 ").arg(plans.scenario) +
                                QString::fromStdString(PlanLineReading(
                                    plans.lines[l], plans.questions, workspace_.formatSettings()));
        QLabel* name = panels_[index].lines[l].name;
        if (name->accessibleName() != reading)
            name->setAccessibleName(reading);
    }
    // The chart draws the curves of all the scenario's plans together, so one changed line means
    // drawing it anew.
    panels_[index].chart->redraw();
}

// Takes a typed value through parsing, checking, storing and display, then leaves the evaluation
// to evaluations_ and returns without the figures. A refused value ends with the old one back in
// the edit and the workspace untouched.
void MarketingPlansWindow::commitEdit(int scenario, PlanKind kind, PlanParameter parameter) {
    // A message box takes the focus, which finishes the edit once more: that second call must
    // not ask again.
    if (committing_) {
        return;
    }
    std::size_t index = 0;
    while (index < plans_.size() && plans_[index].scenario != scenario) {
        ++index;
    }
    QLineEdit* edit = parameterEdit(scenario, kind, parameter);
    // The starting point is the plan in the workspace, which is where the change is stored; plans_
    // is only this window's copy for display.
    const std::optional<MarketingPlan> current = PlanOfScenario(workspace_, scenario, kind);
    if (index == plans_.size() || edit == nullptr || !current) {
        return;
    }
    const std::string typed = edit->text().trimmed().toStdString();
    const std::optional<double> value =
        ParseDouble(typed, workspace_.formatSettings().decimalSeparator);
    // Altered as a copy, so that the plan can be checked as a whole before anything is stored.
    MarketingPlan changed = *current;
    if (value)
        SetValue(changed, parameter, *value);
    // Two kinds of input are refused here: text that is no number, such as "abc", and a number the
    // plan cannot have, such as a share of 120 where 0 to 100 is accepted.
    if (!value || !PlanParameterProblem(changed).empty()) {
        // Said as every refused text is: what was typed, where, and what is accepted.
        const bool share = parameter == PlanParameter::Share;
        const std::string problem =
            "\"" + typed + "\" is not a valid " + ParameterName(kind, parameter) +
            " for Scenario " + std::to_string(scenario) + ", " + PlanName(kind) + ". " +
            AcceptedNumber(workspace_.formatSettings(), share ? "from 0 to 100" : "of at least 0",
                           share ? "50" : "1.09");
        committing_ = true;
        // Done before the message opens, since `typed` already holds the refused text for it. The
        // edit then shows a valid value while the user reads the message.
        showParameters(index); // the plan's own values back in the edits
        prompts_.showMessage("Warning", problem + " The plan was not changed.");
        committing_ = false;
        return;
    }
    if (changed == *current) {
        showParameters(index); // "50.0" reads back as "50"
        return;
    }
    workspace_.plans().set(scenario, changed);
    std::optional<PlanLineTask> task = PlanLineTaskOf(workspace_, scenario, changed, questions_);
    // Only the plan inside the outcome is replaced. Its figures remain those of the former plan
    // until lineEvaluated puts a complete new outcome in its place.
    for (PlanOutcome& line : plans_[index].lines) {
        if (line.plan.kind == kind)
            line.plan = changed;
    }
    // Brings the text into the standard form, so "0.50" becomes "0.5".
    showParameters(index);
    if (task) {
        // The line's old figures stay, greyed, until the new ones arrive; the window stays
        // usable meanwhile, and a plan typed again supersedes this one.
        showBusy(index, kind, true);
        evaluations_.request(std::move(*task));
    }
}

// Receives the result of a request made in commitEdit. The scenario is looked up by number among
// the plans now shown, and a result for one that is no longer there is dropped. An empty outcome
// means that memory ran out.
void MarketingPlansWindow::lineEvaluated(const PlanLineTask& task,
                                         const std::optional<PlanOutcome>& outcome) {
    std::size_t index = 0;
    while (index < plans_.size() && plans_[index].scenario != task.scenario) {
        ++index;
    }
    if (index == plans_.size())
        return;
    // Placed ahead of the test for a failure, so the figures lose their grey either way.
    showBusy(index, task.plan.kind, false);
    if (!outcome) {
        prompts_.showMessage("Error", "Not enough memory to evaluate the marketing plans.");
        // Nothing new to show, but the line's spoken name must change back from "being evaluated"
        // to its reading.
        showFigures(index);
        return;
    }
    for (PlanOutcome& line : plans_[index].lines) {
        if (line.plan.kind == task.plan.kind)
            line = *outcome;
    }
    // The outcome has to be in plans_ by now, because both this call and announceLine read the
    // line from there.
    showFigures(index);
    announceLine(index, task.plan.kind);
}

// Greys or restores the figures of one line. The spoken name is set only when the work begins; at
// its end the caller must run showFigures, as lineEvaluated does on both of its paths.
void MarketingPlansWindow::showBusy(std::size_t index, PlanKind kind, bool busy) {
    if (index >= panels_.size())
        return;
    for (LineWidgets& line : panels_[index].lines) {
        if (line.kind != kind)
            continue;
        for (QLabel* figure : line.figures) {
            if (figure != nullptr)
                figure->setEnabled(!busy);
        }
        if (busy && line.name != nullptr)
            line.name->setAccessibleName(QStringLiteral("Scenario %1 %2: being evaluated")
                                             .arg(plans_[index].scenario)
                                             .arg(QString::fromLatin1(PlanName(kind))));
    }
}

// Speaks the line as plans_ holds it, so it belongs after the new outcome has been stored.
void MarketingPlansWindow::announceLine(std::size_t index, PlanKind kind) {
    if (index >= plans_.size()) {
        return;
    }
    const ScenarioPlans& plans = plans_[index];
    for (const PlanOutcome& line : plans.lines) {
        if (line.plan.kind != kind) {
            continue;
        }
        // The changed line in one sentence, heard where the user typed: "Futures hedge: Mean
        // profit ($/head) $400.00, Mean ROE 221.11%, ...".
        const QString said = QString::fromStdString(
            PlanLineReading(line, plans.questions, workspace_.formatSettings()));
        // The zero delay lets the event being handled finish first, so that the focus is looked up
        // afterwards. The sentence is captured by value because plans_ may have changed by then,
        // and with `this` as context Qt drops the call if the window is destroyed.
        QTimer::singleShot(0, this, [said] { AnnounceAtFocus(said); });
    }
}

void MarketingPlansWindow::ExportCsvClick() {
    evaluations_.finish(); // the file holds every changed plan's figures
    // The table is handed over as a function that reads plans_, so the pending results have to be
    // in there before this call.
    ExportCsv(
        !plans_.empty(), chooseExportFile, [this] { return MarketingPlansCsv(plans_); }, prompts_);
}

} // namespace korva
