/*
 * Builds the scenario analysis window and keeps it in step with the workspace, which owns the
 * table, the results and the scenarios. The constructor builds the button panel, then the grid
 * with the description boxes over its row 2, and the chart below. Changes from outside arrive
 * through Refresh, ShowAfterRun or the observers on scenarios and rations, and repaint from the
 * workspace. A number typed into a question cell goes from the delegate to questionTyped while
 * editing and to questionCommitted at the end; both apply it to the table through
 * ApplyQuestionText. Column widths and box positions are recomputed on each show and viewport
 * resize.
 */
#include "app/analysis_window.h"

#include "app/analysis_cell_delegate.h"
#include "app/analysis_table_model.h"
#include "app/desktop/pictures.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "app/parts/chart_image.h"
#include "app/parts/chart_picture.h"
#include "app/parts/csv_export.h"
#include "app/parts/side_panel.h"
#include "app/parts/spoken_events.h"
#include "app/parts/window_fit.h"
#include "chart/chart_text.h"
#include "data/number_format.h"
#include "evaluation/analysis_csv.h"
#include "evaluation/analysis_reading.h"
#include "evaluation/analysis_table.h"
#include "evaluation/workspace.h"
#include "ports/user_prompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace korva {

namespace {

// Design sizes of the grid, in pixels.
constexpr int kLabelColumnWidth = 247;
// Width only until the first show or resize, when applyResizeRule shares out the grid's real
// width; it also sets the grid's minimum width in sizeGrid.
constexpr int kScenarioColumnWidth = 62;
constexpr int kDefaultRowHeight = 16;
constexpr int kSeparatorRowHeight = 1;
constexpr int kDescriptionRowHeight = 46;

// "", "-" and "." (or the user's decimal separator) are steps on the way to a number.
bool IsIncompleteNumber(const QString& text, QChar decimalSeparator) {
    // One leading minus is dropped before the comparison, so "-." is still incomplete. "--" leaves
    // "-", which is not in the list, and goes on to the number check.
    QString rest = text;
    if (rest.startsWith(u'-')) {
        rest.remove(0, 1);
    }
    return rest.isEmpty() || rest == QStringLiteral(".") || rest == QString(decimalSeparator);
}

} // namespace

// Workspace and prompts are held by reference and must outlive the window. The captions are turned
// into names last, because the controls must exist by then.
TChartForm::TChartForm(Workspace& workspace, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), workspace_(workspace), prompts_(prompts), chart_(workspace.results()) {
    setWindowTitle(QString::fromLatin1(kAnalysisCaption));
    setObjectName(QStringLiteral("ChartForm"));
    setSizeGripEnabled(true);

    // The content's design size is also its smallest: below it the chart's title crosses the
    // plot and the table's cells are cut. A window smaller than that (on a small screen) scrolls
    // its content.
    auto* content = new QWidget;
    content->setMinimumSize(kDesignSize);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildLeftPanel());
    layout->addWidget(buildRightPanel(), 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the controls inside are the Tab stops
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    OpenInsideScreen(this, kDesignSize);
    NameControlsFromCaptions(this);
}

TChartForm::~TChartForm() {
    // QDialog's destructor hides the window, and the focus leaving an open question editor
    // commits it; by then this window's members are gone, so the delegate must not reach it.
    delegate_->disconnect(this);
    // The observers' functions capture this window and use its model; left registered, the next
    // change of a scenario or ration would call into a destroyed object.
    workspace_.scenarios().removeObserver(scenariosObserver_);
    workspace_.rations().removeObserver(rationsObserver_);
}

// Builds the button column. Print, Risk Drivers and Marketing Plans only emit signals, so this
// window needs to know nothing of what opens. The object names are the keys that button() searches
// for, so renaming one breaks its lookup.
QWidget* TChartForm::buildLeftPanel() {
    SidePanel panel(this);

    QPushButton* close = panel.addButton("BitBtnClose", QStringLiteral("&Close"),
                                         QStringLiteral("Close the current form"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    QPushButton* clear = panel.addButton("BitBtnClear", QStringLiteral("Clear"),
                                         QStringLiteral("Clear all scenarios"));
    connect(clear, &QPushButton::clicked, this, &TChartForm::ClearClick);

    QPushButton* print = panel.addButton("BitBtnPrint", QStringLiteral("Print\nScenario\nAnalysis"),
                                         QStringLiteral("Print current screen"));
    ColourButtonText(print, QColor(0x00, 0x80, 0x80));
    print->setMinimumHeight(64);
    connect(print, &QPushButton::clicked, this, &TChartForm::printRequested);

    // Never visible: the close button does its work.
    QPushButton* back = panel.addButton("BitBtnBack", QStringLiteral("BackTo Main"), {});
    back->setVisible(false);
    connect(back, &QPushButton::clicked, this, &QDialog::close);

    QPushButton* exportCsv = panel.addButton(
        "BitBtnExport", QStringLiteral("Export CSV"),
        QStringLiteral("Save the table and the ROE and profit profiles as a CSV file"));
    connect(exportCsv, &QPushButton::clicked, this, &TChartForm::ExportCsvClick);

    QPushButton* drivers =
        panel.addButton("BitBtnDrivers", QStringLiteral("Risk\n&Drivers"),
                        QStringLiteral("Show which prices drive each scenario's risk and the "
                                       "purchase price it can afford"));
    drivers->setMinimumHeight(48);
    connect(drivers, &QPushButton::clicked, this, &TChartForm::riskDriversRequested);

    QPushButton* plans =
        panel.addButton("BitBtnPlans", QStringLiteral("Marketing\n&Plans"),
                        QStringLiteral("Compare hedging, put options, forward contracts and "
                                       "price insurance on each scenario's own draws"));
    plans->setMinimumHeight(48);
    connect(plans, &QPushButton::clicked, this, &TChartForm::marketingPlansRequested);

    QPushButton* guide = panel.addButton("BitBtnUserGuide", QStringLiteral("User Guide"),
                                         QStringLiteral("Open the user guide"));
    ColourButtonText(guide, QColor(0x80, 0x00, 0x80));
    connect(guide, &QPushButton::clicked, this, &TChartForm::UserGuideClick);

    return panel.finish();
}

// Builds the grid above the chart. The order matters: model and delegate exist before the view
// takes them, and sizeGrid comes last because it measures the finished view.
QWidget* TChartForm::buildRightPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelRight"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    model_ = new AnalysisTableModel(workspace_.analysis(), this);
    // Both sources are asked again later instead of being copied here, so a run or an edit made
    // after construction shows up without setting them anew.
    model_->setInputsChangedSource(
        [this](int column) { return workspace_.inputsChangedSinceRun(column); });
    model_->setColumnHintSource([this](int column) { return seedHint(column); });
    // An edited scenario or ration changes no number in the table, but may make a shown run out of
    // date; the refresh asks the inputs-changed source again. The ids are kept for the destructor.
    scenariosObserver_ =
        workspace_.scenarios().addObserver([this](const DataChange&) { model_->refresh(); });
    rationsObserver_ =
        workspace_.rations().addObserver([this](const DataChange&) { model_->refresh(); });
    delegate_ = new AnalysisCellDelegate(
        QChar::fromLatin1(workspace_.formatSettings().decimalSeparator), this);
    // Two signals with different manners: typed text is applied while the editor is open and may
    // raise a warning, committed text is applied or dropped silently.
    connect(delegate_, &AnalysisCellDelegate::questionTyped, this, &TChartForm::questionTyped);
    connect(delegate_, &AnalysisCellDelegate::questionCommitted, this,
            &TChartForm::questionCommitted);

    StringGrid1_ = new QTableView(panel);
    StringGrid1_->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1_->setModel(model_);
    StringGrid1_->setItemDelegate(delegate_);
    StringGrid1_->horizontalHeader()->hide();
    StringGrid1_->verticalHeader()->hide();
    // Row 1 is a one-pixel separator.
    StringGrid1_->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1_->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1_->setShowGrid(false); // every cell draws its own frame
    StringGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click on a question number edits it at once (the view's own click trigger waits for a
    // second click, or for the double-click time to pass); keys edit the current question too.
    StringGrid1_->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    connect(StringGrid1_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (AnalysisTableModel::isQuestionCell(index.row(), index.column())) {
            StringGrid1_->edit(index);
        }
    });
    // No scroll bars are needed: sizeGrid fixes the height to the sum of the rows, and
    // applyResizeRule fits the columns to the width.
    StringGrid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1_->setWordWrap(false);
    // Tab leaves the grid for the next control, as in the other windows; arrows move in it.
    StringGrid1_->setTabKeyNavigation(false);
    // Starts on an editable question cell, so typing works as soon as the grid has the focus. The
    // currentChanged connection is made further down, so this call shows no hint.
    StringGrid1_->setCurrentIndex(model_->index(AnalysisTable::ProbabilityRow, 0));
    // The filter's resize branch places all six description boxes, so they must exist before the
    // viewport gets its first Resize or Show event.
    StringGrid1_->viewport()->installEventFilter(this);
    StringGrid1_->setAccessibleName(QStringLiteral("Scenario analysis table"));
    // The seed hint the pointer shows over a column shows for the keyboard too, on the column's
    // heading.
    connect(StringGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Without the focus test, a current cell set by code while the user is elsewhere
                // would pop up a hint. The label column needs no test of its own: seedHint returns
                // an empty text for column 0.
                if (current.row() == 0 && StringGrid1_->hasFocus()) {
                    const QString hint = seedHint(current.column());
                    const QRect cell = StringGrid1_->visualRect(current);
                    if (!hint.isEmpty()) {
                        QToolTip::showText(StringGrid1_->viewport()->mapToGlobal(cell.bottomLeft()),
                                           hint, StringGrid1_->viewport(), cell);
                    }
                }
            });
    column->addWidget(StringGrid1_);

    for (int scenario = 1; scenario <= AnalysisTable::ScenarioColumns; ++scenario) {
        // The boxes are children of the viewport, not of the grid, so the rectangles from
        // visualRect can be used for them without conversion.
        auto* memo = new QPlainTextEdit(StringGrid1_->viewport());
        memo->setObjectName(QStringLiteral("Memo%1").arg(scenario));
        memo->setReadOnly(true);
        memo->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
        memo->setFrameShape(QFrame::NoFrame);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        memo->setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: #C0C0C0; color: %1; }")
                .arg(AnalysisCellDelegate::textColour(3, scenario, palette()).name()));
        QFont small = memo->font();
        // One point smaller than the default, but at least 6.5: 9 becomes 8, 7 becomes 6.5. A font
        // sized in pixels reports -1 points and also ends at 6.5.
        small.setPointSizeF(std::max(6.5, small.pointSizeF() - 1.0));
        memo->setFont(small);
        memo->document()->setDocumentMargin(2);
        memo->setAccessibleName(
            SpokenName({QString::fromStdString(workspace_.analysis().cell(scenario, 0)),
                        QStringLiteral("Description")}));
        // Indexed by scenario number, so element 0 stays null; loops over the boxes must start at
        // 1.
        memos_[static_cast<std::size_t>(scenario)] = memo;
    }

    Image1_ = new ChartPicture(panel);
    Image1_->setObjectName(QStringLiteral("Image1"));
    // The number format is copied into the chart at each drawing, so a redraw follows changed
    // settings.
    Image1_->setDrawFunction([this](QImage& image, int width, int height) {
        chart_.Format = workspace_.formatSettings();
        DrawChartOnImage(chart_, image, width, height);
    });
    Image1_->setAccessibleName(QStringLiteral("Annualized Return on Equity (ROE) chart"));
    // Evaluated when the description is asked for, so it tells of the curves the chart holds then,
    // not those at construction.
    Image1_->setDescribeFunction([this] {
        return QString::fromStdString(
            RoeChartDescription(chart_.Curves(), workspace_.formatSettings()));
    });
    column->addWidget(Image1_, 1);

    sizeGrid();
    return panel;
}

// Sets the row heights, the starting column widths and the grid's fixed height. All rows first get
// the common height, then rows 1 and 2 are overridden, so that order must stay. With a font 15
// pixels high, a normal row is 18 (15 + 3) and the description row 49 (3 * 15 + 4).
void TChartForm::sizeGrid() {
    const QFontMetrics metrics(StringGrid1_->font());
    const int rowHeight = std::max(kDefaultRowHeight, metrics.height() + 3);
    for (int row = 0; row < AnalysisTable::RowCount; ++row) {
        StringGrid1_->setRowHeight(row, rowHeight);
    }
    StringGrid1_->setRowHeight(1, kSeparatorRowHeight);
    StringGrid1_->setRowHeight(2, std::max(kDescriptionRowHeight, 3 * metrics.height() + 4));

    // The label column is as wide as its longest label needs, at least its design width.
    int labelWidth = kLabelColumnWidth;
    const AnalysisTable& table = workspace_.analysis();
    // The table is addressed as (column, row), the reverse of the model's index(row, column);
    // cell(0, row) is the label of that row.
    for (int row = 0; row < AnalysisTable::RowCount; ++row) {
        labelWidth = std::max(
            labelWidth, metrics.horizontalAdvance(QString::fromStdString(table.cell(0, row))) + 14);
    }
    // The question sentence is measured with a long number as well. The widths are set once, at
    // construction, so the column must have room for numbers typed later.
    labelWidth = std::max(
        labelWidth,
        metrics.horizontalAdvance(QStringLiteral("There is a 100.00 % chance of ROE below:")) + 14);
    StringGrid1_->setColumnWidth(0, labelWidth);
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        StringGrid1_->setColumnWidth(column, kScenarioColumnWidth);
    }

    // Added up from the heights the view reports, after all of them are set, plus the frame above
    // and below; a row height changed later would need this sum again.
    int height = 2 * StringGrid1_->frameWidth();
    for (int row = 0; row < AnalysisTable::RowCount; ++row) {
        height += StringGrid1_->rowHeight(row);
    }
    StringGrid1_->setFixedHeight(height);
    // The 4 extra pixels per column match the 4 that applyResizeRule takes off. At this minimum,
    // with a label column of 247, the viewport is 247 + 6 * 66 = 643 wide, and the rule gives (643
    // - 247) / 6 - 4 = 62, the design width.
    StringGrid1_->setMinimumWidth(labelWidth + 6 * (kScenarioColumnWidth + 4) +
                                  2 * StringGrid1_->frameWidth());
}

// The label column keeps its width and the scenario columns share the rest equally, never below 20
// pixels each. With a viewport of 900 and a label column of 247, each gets 653 / 6 = 108, less 4,
// so 104.
void TChartForm::applyResizeRule() {
    const int width = StringGrid1_->viewport()->width();
    const int scenarioWidth =
        std::max(20, (width - StringGrid1_->columnWidth(0)) / AnalysisTable::ScenarioColumns - 4);
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        StringGrid1_->setColumnWidth(column, scenarioWidth);
    }
    for (int scenario = 1; scenario <= AnalysisTable::ScenarioColumns; ++scenario) {
        // Read only after all widths are set, since visualRect depends on the columns to the left.
        const QRect cell = StringGrid1_->visualRect(model_->index(2, scenario));
        // One pixel stays uncovered at the left and at the bottom, so the frame drawn by the cell
        // beneath remains visible there.
        memos_[static_cast<std::size_t>(scenario)]->setGeometry(
            cell.left() + 1, cell.top(), cell.width() - 1, cell.height() - 1);
    }
}

bool TChartForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1_->viewport() && event->type() == QEvent::ToolTip) {
        // Returning true ends the event here, so the view does not go on to look for a tooltip of
        // its own. Resize and Show below are passed on, because the view still has to handle them.
        showSeedHint(static_cast<const QHelpEvent&>(*event));
        return true;
    }
    if (watched == StringGrid1_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        applyResizeRule();
    }
    return QDialog::eventFilter(watched, event);
}

// Accepts any column number: the label column (0), the -1 of an invalid index and a column without
// a run all give an empty text, which callers take as "no hint". The range test must come before
// the slot is read.
QString TChartForm::seedHint(int scenario) const {
    if (scenario < 1 || scenario > AnalysisTable::ScenarioColumns) {
        return {};
    }
    const SimulationResult& run = workspace_.results().slot(scenario);
    if (run.iterations <= 0) {
        return {};
    }
    QString hint =
        QStringLiteral("Scenario %1: seed of the last run %2").arg(scenario).arg(run.seed);
    // The seed alone repeats the run only with the same inputs, so changed inputs add a second
    // line.
    if (workspace_.inputsChangedSinceRun(scenario)) {
        hint += QStringLiteral("\n") + QString::fromLatin1(kInputsChangedNote);
    }
    return hint;
}

void TChartForm::showSeedHint(const QHelpEvent& event) {
    // The position is in viewport coordinates, as indexAt expects, because the filter watches the
    // viewport. Off the cells the index is invalid, its column is -1, and the tooltip is hidden.
    const QString hint = seedHint(StringGrid1_->indexAt(event.pos()).column());
    if (hint.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event.globalPos(), hint, StringGrid1_->viewport());
    }
}

// Returns null outside 1 .. 6, so callers with an unchecked number must test the result.
QPlainTextEdit* TChartForm::descriptionBox(int scenario) const {
    if (scenario < 1 || scenario > AnalysisTable::ScenarioColumns) {
        return nullptr;
    }
    return memos_[static_cast<std::size_t>(scenario)];
}

// Searches the whole window by object name; an unknown name gives null.
QPushButton* TChartForm::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

// ---- Showing and refreshing ----------------------------------------------------------------

void TChartForm::showEvent(QShowEvent* event) {
    // The descriptions are fetched at every show, since the window may have been hidden while they
    // were edited. The layout follows after the base class has handled the event.
    CopyDescriptions();
    QDialog::showEvent(event);
    applyResizeRule();
}

void TChartForm::showDescriptionBoxes() {
    const AnalysisTable& table = workspace_.analysis();
    for (int scenario = 1; scenario <= AnalysisTable::ScenarioColumns; ++scenario) {
        QPlainTextEdit* memo = memos_[static_cast<std::size_t>(scenario)];
        const QString text =
            QString::fromStdString(table.descriptions[static_cast<std::size_t>(scenario)]);
        // Setting the same text again would still reset the box's cursor, selection and scroll
        // position, so unchanged boxes are left alone.
        if (memo->toPlainText() != text) {
            memo->setPlainText(text);
        }
    }
}

// Brings the descriptions from the scenarios into the table first, then from the table into the
// boxes; reversed, the boxes would show the old texts.
void TChartForm::CopyDescriptions() {
    RefreshDescriptions(workspace_.analysis(), workspace_.scenarios());
    showDescriptionBoxes();
}

void TChartForm::RedrawChart() {
    Image1_->redraw();
}

// Shows the descriptions the table already holds; only CopyDescriptions fetches them anew from the
// scenarios.
void TChartForm::Refresh() {
    model_->refresh();
    showDescriptionBoxes();
    RedrawChart();
}

void TChartForm::ShowAfterRun() {
    Refresh();
    const int column = workspace_.analysis().currentColumn;
    // A current column outside 1 .. 6 leaves the selection where it was. Row 3 is the first one
    // below the description boxes.
    if (column >= 1 && column <= AnalysisTable::ScenarioColumns) {
        StringGrid1_->setCurrentIndex(model_->index(3, column));
    }
    show();
    // The window may already be open behind another one, where show() alone changes nothing.
    raise();
    activateWindow();
}

// ---- Buttons ---------------------------------------------------------------------------------

void TChartForm::ClearClick() {
    // An editor still open on the current cell is closed before the table under it is emptied;
    // without an open editor this does nothing.
    StringGrid1_->closePersistentEditor(StringGrid1_->currentIndex());
    workspace_.clearAnalysis();
    Refresh();
}

void TChartForm::UserGuideClick() {
    OpenUserGuide(prompts_);
}

void TChartForm::ExportCsvClick() {
    const AnalysisTable& table = workspace_.analysis();
    bool anyFilled = false;
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        anyFilled = anyFilled || table.isFilled(column);
    }
    // The CSV text is handed over as a function rather than built here, together with whether at
    // least one scenario column holds a run.
    ExportCsv(
        anyFilled, chooseExportFile, [this] { return AnalysisCsv(workspace_); }, prompts_);
}

// ---- Editing the question numbers ------------------------------------------------------------

void TChartForm::questionTyped(int row, const QString& text) {
    // Applies the text while the editor is still open. A lone "-" returns silently, since warning
    // about it would interrupt anyone typing a negative number.
    const FormatSettings& format = workspace_.formatSettings();
    if (IsIncompleteNumber(text, QChar::fromLatin1(format.decimalSeparator))) {
        return;
    }
    AnalysisTable& table = workspace_.analysis();
    const std::string typed = text.toStdString();
    switch (ApplyQuestionText(table, workspace_.results(), row, typed, format)) {
    case QuestionEdit::Applied:
        // Stores the text as typed, not a reformatted number, so the cell agrees with the open
        // editor. It is written only after the edit was applied; in the other cases the label
        // column keeps its last valid number.
        table.setCell(0, row, typed);
        model_->refresh();
        break;
    case QuestionEdit::NotANumber:
        prompts_.showMessage("Warning", "\"" + typed +
                                            "\" is not a valid number. Please type a number "
                                            "such as 10 or 12.5; no cell was changed.");
        break;
    case QuestionEdit::NotAProbability:
        prompts_.showMessage("Warning", "\"" + typed +
                                            "\" is not a valid probability. Please type a "
                                            "number from 0 to 100 such as 10 or 12.5; no cell "
                                            "was changed.");
        break;
    case QuestionEdit::Skipped:
        break;
    }
}

void TChartForm::questionCommitted(int row, const QString& text) {
    // The number stays as last applied unless the closing text is itself a number; an
    // unfinished or invalid text never replaces it.
    const FormatSettings& format = workspace_.formatSettings();
    // Unlike questionTyped, this shows no message: a commit also happens when the focus leaves the
    // editor, and unusable text is simply dropped.
    const std::string typed = text.toStdString();
    bool applied = false;
    if (!IsIncompleteNumber(text, QChar::fromLatin1(format.decimalSeparator)) &&
        ParseDouble(typed, format.decimalSeparator)) {
        AnalysisTable& table = workspace_.analysis();
        // A valid number can still be refused: 150 parses, but is no probability from 0 to 100.
        // The stored text then stays as it was.
        if (ApplyQuestionText(table, workspace_.results(), row, typed, format) ==
            QuestionEdit::Applied) {
            table.setCell(0, row, typed);
            applied = true;
        }
    }
    // Repaints even when nothing was applied, so the cell shows the stored number again instead of
    // the dropped text.
    model_->refresh();
    if (applied)
        showAnswer(row);
}

void TChartForm::showAnswer(int row) {
    // The answer is in the scenario columns: the first one that holds a run becomes the current
    // cell once the editor has closed, so the arrows go on to the others, and a screen reader
    // says the whole answer in one sentence after the cell.
    int column = 1;
    // With scenarios 1 and 2 empty and 3 filled, the search stops at 3. If none is filled, column
    // ends one past the last and there is no answer to show.
    while (column <= AnalysisTable::ScenarioColumns && !workspace_.analysis().isFilled(column))
        ++column;
    if (column > AnalysisTable::ScenarioColumns)
        return;
    const QString answer = QString::fromStdString(AnswerReading(workspace_.analysis(), row));
    // A zero timer runs once control is back in the event loop, after the editor has closed. The
    // window is the timer's context object, so the call is dropped if the window is destroyed
    // first. Row, column and answer are captured by value because the locals are gone by then.
    QTimer::singleShot(0, this, [this, row, column, answer] {
        // If the commit came from moving to another control, the focus is no longer in the grid,
        // and neither the current cell nor the speech should pull the user back.
        if (!StringGrid1_->hasFocus())
            return;
        StringGrid1_->setCurrentIndex(model_->index(row, column));
        AnnounceAtFocus(answer);
    });
}

} // namespace korva
