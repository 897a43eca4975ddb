#include "app/scenario_grid.h"

#include "app/parts/spoken_events.h"
#include "data/record_set.h"
#include "data/scenario_table.h"
#include "data/spoken_caption.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace korva {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kAqua(0, 255, 255);
// The light blue of an active window's caption gradient on the desktop this program grew up on.
const QColor kGradientCaption(185, 209, 234);
constexpr int kGridLine = 1;

bool IsHeading(int row, int column) {
    return row < grid::FixedRows || column < grid::FixedColumns;
}

} // namespace

bool grid::IsHighlightedRow(int row) {
    static constexpr std::array<int, 17> rows{2,  3,  4,  8,  9,  13, 14, 15, 19,
                                              20, 21, 25, 26, 27, 31, 32, 33};
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

int grid::ScenarioOfColumn(int column) {
    return column >= FixedColumns && column < Columns ? column - 1 : 0;
}

ScenarioGridModel::ScenarioGridModel(const RecordSet& scenarios, QObject* parent)
    : QAbstractTableModel(parent), scenarios_(scenarios) {}

int ScenarioGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid::Rows;
}

int ScenarioGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid::Columns;
}

QString ScenarioGridModel::cellText(int row, int column) const {
    if (row < 0 || row >= grid::Rows || column < 0 || column >= grid::Columns)
        return {};
    if (column < grid::FixedColumns) {
        const ScenarioCaption caption = ScenarioCaptionAt(row);
        const std::string_view text = column == 0 ? caption.group : caption.item;
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    const int scenario = grid::ScenarioOfColumn(column);
    if (scenario > scenarios_.recordCount() || row >= scenarios_.fieldCount())
        return {};
    try {
        return QString::fromStdString(ScenarioDisplayText(scenarios_, scenario, row));
    } catch (const std::exception&) {
        // A field that cannot be shown (a table of another shape) shows nothing.
        return {};
    }
}

QVariant ScenarioGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::AccessibleTextRole) {
        const int column = index.column();
        const std::string text = cellText(index.row(), column).toStdString();
        if (column == 0)
            return QString::fromStdString(SpokenText(text));
        if (column == 1)
            return headerData(index.row(), Qt::Vertical, Qt::DisplayRole);
        // Its scenario and field are the headers a screen reader says as it arrives.
        return QString::fromStdString(SpokenCell({}, {}, text));
    }
    return {};
}

QVariant ScenarioGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal) {
        const int scenario = grid::ScenarioOfColumn(section);
        return scenario > 0 ? QStringLiteral("Scenario %1").arg(scenario) : QString();
    }
    if (section < 0 || section >= grid::Rows)
        return {};
    return QString::fromStdString(ScenarioRowName(section));
}

Qt::ItemFlags ScenarioGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || IsHeading(index.row(), index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int ScenarioGridDelegate::TextLeft(int row, int column, const QRect& cell, int textWidth) {
    // Centred; a text wider than its cell (a long description) starts at the cell's left edge so
    // that its beginning stays readable.
    if (column == 0 || (column >= grid::FixedColumns && row <= 2))
        return cell.left() + std::max(0, (cell.width() - textWidth) / 2);
    if (column == 1)
        return cell.left() + 3;
    return std::max(cell.left(), cell.left() + cell.width() - 10 - textWidth);
}

void ScenarioGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int row = index.row();
    const int column = index.column();
    const QRect cell = option.rect;
    // Heading cells are not selectable; they still draw in the grid's normal colours.
    QPalette pal = option.widget != nullptr ? option.widget->palette() : option.palette;
    pal.setCurrentColorGroup(QPalette::Active);
    const bool heading = IsHeading(row, column);
    const bool highlighted = grid::IsHighlightedRow(row);

    painter->save();
    painter->setClipRect(cell);
    QColor fill = heading ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
    if (highlighted)
        fill = column < grid::FixedColumns ? kAqua : kGradientCaption;
    painter->fillRect(cell, fill);
    if (heading) {
        // The raised look of heading cells.
        painter->setPen(pal.color(QPalette::Light));
        painter->drawLine(cell.topLeft(), cell.topRight());
        painter->drawLine(cell.topLeft(), cell.bottomLeft());
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        painter->setFont(option.font);
        painter->setPen(column < grid::FixedColumns ? kNavy : pal.color(QPalette::ButtonText));
        const QFontMetrics metrics(option.font);
        const int left = TextLeft(row, column, cell, metrics.horizontalAdvance(text));
        painter->drawText(QPoint(left, cell.top() + metrics.ascent()), text);
    }

    if ((option.state & QStyle::State_HasFocus) && !heading) {
        QStyleOptionFocusRect focus;
        focus.rect = cell.adjusted(1, 1, -1, -1);
        focus.palette = pal;
        focus.backgroundColor = fill;
        if (const QWidget* widget = option.widget)
            widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

bool ScenarioGridDelegate::IsCutOff(int row, int column, const QRect& cell, int textWidth) {
    const int left = TextLeft(row, column, cell, textWidth);
    return left < cell.left() || left + textWidth > cell.right() + 1;
}

bool ScenarioGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A text the cell cuts off (a long description) shows in full while the pointer rests on it.
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = QFontMetrics(option.font).horizontalAdvance(text);
    if (!text.isEmpty() && IsCutOff(index.row(), index.column(), option.rect, width)) {
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

ScenarioGridView::ScenarioGridView(const RecordSet& scenarios, QWidget* parent)
    : QTableView(parent), scenarios_(scenarios), model_(new ScenarioGridModel(scenarios, this)) {
    setModel(model_);
    setItemDelegate(new ScenarioGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // Tab reaches the grid after the buttons. The arrow keys move between its cells, each read by
    // a screen reader; Enter or Space opens the current cell's scenario, as a click does, and the
    // menu key opens the grid's menu.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, kNavy);
    setPalette(pal);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && (model_->flags(index) & Qt::ItemIsEnabled))
            emit cellChosen(index.row(), index.column());
    });
}

void ScenarioGridView::setRowSize(int row, int height) {
    setRowHeight(row, std::max(1, height) + kGridLine);
}

void ScenarioGridView::setColumnSize(int column, int width) {
    setColumnWidth(column, std::max(1, width) + kGridLine);
}

int ScenarioGridView::rowSize(int row) const {
    return rowHeight(row) - kGridLine;
}

int ScenarioGridView::columnSize(int column) const {
    return columnWidth(column) - kGridLine;
}

void ScenarioGridView::repaintCells() {
    viewport()->update();
}

bool ScenarioGridView::event(QEvent* event) {
    // A menu asked for from the keyboard acts on the current cell's scenario.
    if (event->type() == QEvent::ContextMenu) {
        menuFromKeyboard_ =
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        if (menuFromKeyboard_)
            pressedColumn_ = currentIndex().isValid() ? currentIndex().column() : -1;
    }
    return QTableView::event(event);
}

void ScenarioGridView::focusInEvent(QFocusEvent* event) {
    // Reached from the keyboard, the grid starts on the current scenario's description (the
    // heading cells cannot be current), without opening it: Enter or Space does that.
    if (event->reason() != Qt::MouseFocusReason &&
        !(model_->flags(currentIndex()) & Qt::ItemIsEnabled)) {
        const int scenario = std::clamp(scenarios_.recNo(), 1, grid::Columns - grid::FixedColumns);
        selectionModel()->setCurrentIndex(
            model_->index(grid::FixedRows, scenario + grid::FixedColumns - 1),
            QItemSelectionModel::NoUpdate);
    }
    QTableView::focusInEvent(event);
    // The toolkit tells a screen reader of the grid's own focus after this handler; the cell's
    // focus is told after that, so the reader goes on to read the cell it arrived on.
    QTimer::singleShot(0, this, [this] { AnnounceCurrentCell(this); });
}

void ScenarioGridView::mousePressEvent(QMouseEvent* event) {
    pressedColumn_ = columnAt(event->position().toPoint().x());
    if (pressedColumn_ >= 0 && rowAt(event->position().toPoint().y()) < 0)
        pressedColumn_ = -1;
    // The right button opens the menu without moving the current cell.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ScenarioGridView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    if (opens && event->modifiers() == Qt::NoModifier) {
        if (current.isValid() && (model_->flags(current) & Qt::ItemIsEnabled))
            emit cellChosen(current.row(), current.column());
        event->accept();
        return;
    }
    // The arrows, Home, End and the page keys move the current cell; a screen reader reads it.
    QTableView::keyPressEvent(event);
}

} // namespace korva
