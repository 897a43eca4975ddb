/*
 * Shows for each simulated scenario how its prices drive the mean ROE, and searches for the
 * purchase price that fits an accepted chance of a loss. Reload collects the views, builds a panel
 * for each and runs the search; FindPricesClick repeats just the search with a new chance. views_
 * and panels_ run in parallel, index for index, so views_ has to be replaced before the panels are
 * rebuilt. The search stores its answers in views_, and showPurchasePrices carries them to the
 * labels, while the charts read views_ whenever they draw.
 */
#include "app/risk_drivers_window.h"

#include "app/desktop/pictures.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "app/parts/chart_image.h"
#include "app/parts/chart_picture.h"
#include "app/parts/csv_export.h"
#include "app/parts/scenario_panels.h"
#include "app/parts/side_panel.h"
#include "app/parts/spoken_events.h"
#include "app/parts/window_fit.h"
#include "chart/chart_text.h"
#include "chart/tornado_chart.h"
#include "data/number_format.h"
#include "data/spoken_caption.h"
#include "evaluation/risk_drivers_csv.h"
#include "evaluation/run_inputs.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"
#include "print/print_object.h"
#include "print/qt/qt_canvas.h"
#include "reports/risk_drivers_report.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace korva {

namespace {

const char* const kColumnTitles[] = {"Price",
                                     "Lowest",
                                     "Most Likely",
                                     "Highest",
                                     "Mean ROE,\nlowest tenth",
                                     "Mean ROE,\nhighest tenth"};
// Must equal the number of titles above and of the cells filled per row in buildScenarioPanel,
// since both arrays are indexed up to it.
constexpr int kColumns = 6;
constexpr int kChartHeight = 250;

// The flags leave out editing but keep selection, so values can be selected and not changed. The
// new item has no owner until the caller puts it into a table, which then deletes it.
QTableWidgetItem* Cell(const std::string& text, bool number) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

} // namespace

// Builds the frame alone: the button panel, the chance row and an empty scroll area. The scenario
// panels come with Reload, so the window has no results to show until that has returned true.
RiskDriversWindow::RiskDriversWindow(Workspace& workspace, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), workspace_(workspace), prompts_(prompts) {
    setWindowTitle(QString::fromLatin1(kRiskDriversCaption));
    setObjectName(QStringLiteral("RiskDriversForm"));
    setSizeGripEnabled(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildLeftPanel());

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(6, 6, 6, 6);

    auto* chanceRow = new QHBoxLayout;
    auto* chanceLabel = new QLabel(QStringLiteral("Chance of a &loss (%):"), right);
    // This text does not set the chance by itself. The search uses chance_, which changes only
    // when FindPricesClick has parsed what stands here.
    chanceEdit_ = new QLineEdit(QStringLiteral("10"), right);
    chanceEdit_->setObjectName(QStringLiteral("EditChance"));
    chanceEdit_->setMaximumWidth(80);
    chanceEdit_->setToolTip(
        QStringLiteral("The highest share of iterations with a loss you accept, 0 to 100"));
    // The buddy makes the label's mnemonic, Alt+L, move the focus to the edit.
    chanceLabel->setBuddy(chanceEdit_);
    connect(chanceEdit_, &QLineEdit::returnPressed, this, &RiskDriversWindow::FindPricesClick);
    QPushButton* find =
        MakeWindowButton(right, "BitBtnFind", QStringLiteral("&Find Prices"),
                         QStringLiteral("Find each scenario's affordable purchase price "
                                        "at this chance of a loss"));
    connect(find, &QPushButton::clicked, this, &RiskDriversWindow::FindPricesClick);
    status_ = new QLabel(right);
    status_->setObjectName(QStringLiteral("LabelStatus"));
    chanceRow->addWidget(chanceLabel);
    chanceRow->addWidget(chanceEdit_);
    chanceRow->addWidget(find);
    chanceRow->addSpacing(12);
    chanceRow->addWidget(status_, 1);
    column->addLayout(chanceRow);

    auto* scroll = new QScrollArea(right);
    // Lets the host widget follow the width of the scroll area, so the charts can grow with the
    // window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    panelsHost_ = new QWidget(scroll);
    panelsLayout_ = new QVBoxLayout(panelsHost_);
    panelsLayout_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(panelsHost_);
    scroll->setAccessibleName(QStringLiteral("Risk drivers of the scenarios"));
    column->addWidget(scroll, 1);
    layout->addWidget(right, 1);

    OpenInsideScreen(this, QSize(1040, 760));
    // Runs once the frame's controls exist. The scenario panels are built later and set the
    // accessible names of their tables, charts and answers themselves.
    NameControlsFromCaptions(this);
}

// The panel's buttons reach the window through these callbacks. Printing is just a signal here:
// whoever is connected to it starts the report.
QWidget* RiskDriversWindow::buildLeftPanel() {
    ReportWindowButtons buttons;
    buttons.printText = QStringLiteral("Print\nRisk\nDrivers");
    buttons.printHint = QStringLiteral("Print the risk drivers of every scenario");
    buttons.exportHint = QStringLiteral("Save the table of every scenario's prices as a CSV file");
    buttons.close = [this] { close(); };
    buttons.print = [this] { emit printRequested(); };
    buttons.exportCsv = [this] { ExportCsvClick(); };
    buttons.userGuide = [this] { OpenUserGuide(prompts_); };
    return MakeReportWindowPanel(this, buttons);
}

QPushButton* RiskDriversWindow::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

// Looks up by scenario number, not by position in panels_. The three accessors below pass a
// missing panel on as nullptr.
const RiskDriversWindow::ScenarioPanel* RiskDriversWindow::panel(int scenario) const {
    return PanelOfScenario(panels_, scenario);
}

QTableWidget* RiskDriversWindow::priceTable(int scenario) const {
    const ScenarioPanel* p = panel(scenario);
    return p != nullptr ? p->table : nullptr;
}

QLabel* RiskDriversWindow::purchaseLabel(int scenario) const {
    const ScenarioPanel* p = panel(scenario);
    return p != nullptr ? p->purchase : nullptr;
}

ChartPicture* RiskDriversWindow::chartPicture(int scenario) const {
    const ScenarioPanel* p = panel(scenario);
    return p != nullptr ? p->chart : nullptr;
}

// ---- Content ----------------------------------------------------------------------------------

bool RiskDriversWindow::Reload() {
    // Collected into a local first: when nothing has been simulated, the views and panels already
    // shown stay as they were.
    std::vector<ScenarioDriversView> views = CollectDrivers(workspace_);
    if (views.empty()) {
        prompts_.showMessage("Warning",
                             "There are no simulated scenarios yet. Run a simulation first.");
        return false;
    }
    // Comes before the rebuild, which reads its count and contents from views_.
    views_ = std::move(views);
    rebuildPanels();
    // Comes before the focus is set, because the search disables the window and a disabled edit
    // does not accept the focus.
    searchAffordablePrices();
    // The one thing to type here is the chance.
    chanceEdit_->setFocus();
    chanceEdit_->selectAll();
    return true;
}

// buildScenarioPanel appends to panels_ itself, so the entries match views_ by index only when the
// panels are built in ascending order from an empty list.
void RiskDriversWindow::rebuildPanels() {
    RebuildPanels(panels_, panelsLayout_, views_.size(),
                  [this](std::size_t i) { return buildScenarioPanel(i); });
}

// Builds the widgets of one view and returns the group box that holds them. Widgets are owned by
// their Qt parents; ScenarioPanel merely keeps pointers for later updates. The purchase and note
// labels stay empty here and are filled by showPurchasePrices.
QWidget* RiskDriversWindow::buildScenarioPanel(std::size_t index) {
    const ScenarioDrivers& d = views_[index].drivers;
    const FormatSettings& format = workspace_.formatSettings();
    ScenarioPanel p;
    p.scenario = d.scenario;

    auto* group = new QGroupBox(QString::fromStdString(RunHeading(d.scenario, d.inputsChanged)) +
                                    QString::fromStdString(d.description),
                                panelsHost_);
    group->setObjectName(QStringLiteral("GroupScenario%1").arg(d.scenario));
    p.group = group;
    auto* rows = new QVBoxLayout(group);
    auto* body = new QWidget(group);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    auto* facts = new QLabel(QStringLiteral("Seed %1,  %2 iterations,  mean ROE %3")
                                 .arg(d.seed)
                                 .arg(QString::fromStdString(FormatFloat("#,##0", d.iterations)))
                                 .arg(QString::fromStdString(DriverRoeText(d.meanRoe, format))),
                             body);
    facts->setObjectName(QStringLiteral("LabelSeed%1").arg(d.scenario));
    // The facts and the answer are Tab stops, read as they take the focus: a screen reader user
    // reaches them as the pointer does, not only by the reader's review commands.
    ReadLabelOnTab(facts);
    left->addWidget(facts);
    p.purchase = new QLabel(body);
    p.purchase->setObjectName(QStringLiteral("LabelPurchase%1").arg(d.scenario));
    ReadLabelOnTab(p.purchase);
    left->addWidget(p.purchase);
    p.note = new QLabel(body);
    p.note->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
    left->addWidget(p.note);
    // The answer and its note change with the chance typed. They wrap within the room kept for a
    // long answer instead of widening the column, so the chart beside them keeps its width.
    for (QLabel* answer : {p.purchase, p.note}) {
        answer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        answer->setWordWrap(true);
    }
    // A copy of the view with an invented answer is turned into the same kind of line the label
    // will show, and its pixel width becomes the label's minimum. Without it the column would get
    // no width from the answer, as the ignored size policy disregards the label's own hint. The
    // real view is not touched.
    ScenarioDriversView longAnswer = views_[index];
    longAnswer.affordable = AffordablePrice{AffordableOutcome::Found, 12.5, 10.0, 0.125, 0.0};
    p.purchase->setMinimumWidth(p.purchase->fontMetrics().horizontalAdvance(
        QString::fromStdString(AffordableLine(longAnswer))));

    // The table and the chart are read as the panel's heading says: "Scenario 2: Yearlings".
    const QString heading = QString::fromStdString(SpokenText(group->title().toStdString()));
    p.table = new QTableWidget(static_cast<int>(d.prices.size()), kColumns, body);
    p.table->setObjectName(QStringLiteral("GridPrices%1").arg(d.scenario));
    p.table->setAccessibleName(heading + QStringLiteral(", price table"));
    for (int c = 0; c < kColumns; ++c) {
        auto* title = new QTableWidgetItem(QString::fromLatin1(kColumnTitles[c]));
        // Two of the titles contain a line break for display, so the screen reader is given a
        // spoken form instead.
        title->setData(Qt::AccessibleTextRole,
                       QString::fromStdString(SpokenText(kColumnTitles[c])));
        p.table->setHorizontalHeaderItem(c, title);
    }
    p.table->verticalHeader()->hide();
    p.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next control instead of stepping through the cells.
    p.table->setTabKeyNavigation(false);
    for (std::size_t r = 0; r < d.prices.size(); ++r) {
        const PriceDriver& price = d.prices[r];
        // The order must follow kColumnTitles: the name, three prices, then two ROE values, which
        // have their own text format.
        const std::string cells[kColumns] = {price.name,
                                             PriceValueText(price.range.low),
                                             PriceValueText(price.range.mostLikely),
                                             PriceValueText(price.range.high),
                                             DriverRoeText(price.roeLowTenth, format),
                                             DriverRoeText(price.roeHighTenth, format)};
        // The row headers are hidden: each row is read by its price's name. A cell reads its
        // value; a screen reader says the price and the column from the headers as it arrives.
        p.table->setVerticalHeaderItem(static_cast<int>(r),
                                       new QTableWidgetItem(QString::fromStdString(price.name)));
        // Column 0 holds the name and is aligned left; the numbers from column 1 on are aligned
        // right.
        for (int c = 0; c < kColumns; ++c)
            p.table->setItem(static_cast<int>(r), c, Cell(cells[c], c > 0));
    }
    // The columns and rows have to reach their final size before the header lengths are measured
    // for the fixed size below.
    p.table->resizeColumnsToContents();
    p.table->resizeRowsToContents();
    // The table shows every price without scrolling: as large as its header and rows.
    const int frame = 2 * p.table->frameWidth();
    // With columns 400 pixels wide in total and a frame width of 1, frame is 2 and the table
    // becomes 400 + 2 + 2 = 404 wide. The header's height comes from its size hint, as the table
    // has not been laid out yet.
    p.table->setFixedSize(p.table->horizontalHeader()->length() + frame + 2,
                          p.table->horizontalHeader()->sizeHint().height() +
                              p.table->verticalHeader()->length() + frame + 2);
    // A scroll bar would take room from a table sized to fit exactly, and so hide part of it.
    p.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(p.table);
    left->addStretch(1);
    columns->addLayout(left);

    p.chart = new ChartPicture(body);
    p.chart->setObjectName(QStringLiteral("ImageTornado%1").arg(d.scenario));
    p.chart->setMinimumHeight(kChartHeight);
    p.chart->setMinimumWidth(300);
    p.chart->setAccessibleName(heading + QStringLiteral(", tornado chart"));
    // Captures the index rather than a reference to the view, because Reload replaces the whole
    // list. The range check covers a panel that outlasts its view: index 2 in a list cut to two
    // views gives an empty description.
    p.chart->setDescribeFunction([this, index] {
        return index < views_.size()
                   ? QString::fromStdString(TornadoDescription(TornadoDataOf(views_[index].drivers),
                                                               workspace_.formatSettings()))
                   : QString();
    });
    // The chart is made anew for each drawing, at the size asked for, so it follows the current
    // views and format settings.
    p.chart->setDrawFunction([this, index](QImage& image, int width, int height) {
        if (index < views_.size()) {
            const TornadoData data = TornadoDataOf(views_[index].drivers);
            TornadoChart chart(data); // reads the data it is given while it draws
            chart.Format = workspace_.formatSettings();
            DrawChartOnImage(chart, image, width, height);
        }
    });
    // The stretch gives the chart the spare width, while the table beside it keeps its fixed size.
    columns->addWidget(p.chart, 1);
    rows->addWidget(body);

    // Stored by value, so this has to follow the last assignment to p; a pointer set afterwards
    // would be missing from the list.
    panels_.push_back(p);
    return group;
}

void RiskDriversWindow::showPurchasePrices() {
    // Called during the search as well as after it, so some views may have no answer yet. The loop
    // stops at the shorter of the two lists.
    for (std::size_t i = 0; i < views_.size() && i < panels_.size(); ++i) {
        const ScenarioDriversView& view = views_[i];
        // Two lines, so the table and the chart keep their width.
        QString text = QString::fromStdString(TodaysPriceLine(view));
        // An empty line means there is no answer to show, and the label then holds today's price
        // alone.
        if (const std::string affordable = AffordableLine(view); !affordable.empty()) {
            text += QStringLiteral("\n") + QString::fromStdString(affordable);
        }
        panels_[i].purchase->setText(text);
        // The line break is spoken as a pause: "A", break, "B" in scenario 2 is read as "Scenario
        // 2: A. B". The replacement works on a copy, since it would otherwise change the displayed
        // text.
        panels_[i].purchase->setAccessibleName(
            QStringLiteral("Scenario %1: ").arg(view.drivers.scenario) +
            QString(text).replace(u'\n', QStringLiteral(". ")));
        const QString note = QString::fromStdString(AffordablePriceNote(view));
        panels_[i].note->setText(note);
        // A hidden label takes no room in the layout, so an answer without a note leaves no gap.
        panels_[i].note->setVisible(!note.isEmpty());
        // The note is heard with the answer it explains.
        panels_[i].purchase->setAccessibleDescription(note);
    }
}

// Each scenario's search is a few dozen runs; the window is repainted between scenarios, with the
// busy cursor and its controls held, so it never looks frozen and cannot be asked twice at once.
void RiskDriversWindow::searchAffordablePrices() {
    const double chance = chance_;
    // Heard where the user is: that the search runs, and its answers when it is done.
    AnnounceAtFocus(QStringLiteral("Finding the affordable purchase prices of %1 scenarios ...")
                        .arg(views_.size()));
    setEnabled(false);
    {
        // The inner block limits the busy cursor to the search itself; it ends before the window
        // is enabled again.
        const BusyCursor busy(prompts_);
        // The callback gets a zero-based index, hence the + 1: index 1 of three views reads "(2 of
        // 3)". It writes the status before handling events, so that the new text is painted while
        // the search goes on.
        FindAffordablePrices(workspace_, views_, chance, [this](std::size_t i) {
            showPurchasePrices(); // the answers so far
            status_->setText(QStringLiteral("Finding the affordable purchase price of scenario %1 "
                                            "(%2 of %3) ...")
                                 .arg(views_[i].drivers.scenario)
                                 .arg(i + 1)
                                 .arg(views_.size()));
            // Repaints are handled now, while key presses and mouse clicks are held back, so no
            // handler starts a second search from inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        status_->clear();
    }
    setEnabled(true);
    // The callback names a scenario as still being searched, so the complete set of answers is
    // shown here.
    showPurchasePrices();
    QStringList answers;
    for (const ScenarioDriversView& view : views_) {
        if (const std::string affordable = AffordableLine(view); !affordable.empty())
            answers << QStringLiteral("Scenario %1: %2")
                           .arg(view.drivers.scenario)
                           .arg(QString::fromStdString(affordable));
    }
    // Spoken from the event loop, after the caller has finished; for Reload that is after the
    // focus has moved to the chance edit. The list is captured by value because the local is gone
    // by then, and passing the window as context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [answers] { AnnounceAtFocus(answers.join(QStringLiteral(". "))); });
}

// Reached from the button and from Enter in the edit. Text that does not parse leaves chance_ and
// the answers shown as they were.
void RiskDriversWindow::FindPricesClick() {
    const FormatSettings& format = workspace_.formatSettings();
    const std::string typed = chanceEdit_->text().trimmed().toStdString();
    const std::optional<double> chance = ParseChanceOfLoss(typed, format);
    if (!chance) {
        prompts_.showMessage("Warning", "\"" + typed +
                                            "\" is not a valid chance of a loss. Please type a "
                                            "number from 0 to 100 such as 10 or 12.5; the "
                                            "affordable prices were not changed.");
        return;
    }
    // Stored before the search, which takes its chance from this member.
    chance_ = *chance;
    searchAffordablePrices();
}

void RiskDriversWindow::ExportCsvClick() {
    // The first argument tells whether there is anything to export. The text is made from views_,
    // not read back from the table widgets.
    ExportCsv(
        !views_.empty(), chooseExportFile, [this] { return RiskDriversCsv(views_); }, prompts_);
}

} // namespace korva
