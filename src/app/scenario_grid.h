#pragma once
// The main window's grid: 8 columns by 37 rows showing the six scenarios side by side. Row r
// shows field position r of the Scenario table; column 0 the group captions, column 1 the item
// captions, columns 2-7 scenarios 1-6. Columns 0 and 1 and row 0 are headings. Every cell is
// painted from the table when it is drawn, so a repaint always shows the table as it stands.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace korva {

class RecordSet;

namespace grid {
inline constexpr int Columns = 8;
inline constexpr int Rows = 37;
inline constexpr int FixedColumns = 2;
inline constexpr int FixedRows = 1;
// Rows whose cells are filled aqua (headings) or light blue (scenarios).
bool IsHighlightedRow(int row);
// Scenario number of a grid column, or 0 for a heading column or no column.
int ScenarioOfColumn(int column);
} // namespace grid

class ScenarioGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScenarioGridModel(const RecordSet& scenarios, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The text shown; read aloud (Qt::AccessibleTextRole) a scenario's cell says its value
    // ("blank" when empty): a screen reader says its scenario and row from the headers as it
    // arrives, "Scenario 2, Days on Feed Background, 120", and reads a row's name only once.
    QVariant data(const QModelIndex& index, int role) const override;
    // The scenarios as column headers, the rows' captions as one name as row headers: what a
    // screen reader says when it moves to a cell.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of a cell: a caption in columns 0 and 1, ScenarioDisplayText in columns 2-7.
    QString cellText(int row, int column) const;

private:
    const RecordSet& scenarios_;
};

// Paints a cell as the grid always has: heading cells in the button colour (aqua on the
// highlighted rows) with navy captions, scenario cells in the window colour (light blue on the
// highlighted rows), text at the cell's top.
class ScenarioGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Shows the whole text of a cell that cuts it off.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Left edge of the text in a cell of the given rectangle (exposed for tests).
    static int TextLeft(int row, int column, const QRect& cell, int textWidth);
    // True when a text of this width does not fit where the cell draws it.
    static bool IsCutOff(int row, int column, const QRect& cell, int textWidth);
};

class ScenarioGridView : public QTableView {
    Q_OBJECT
public:
    explicit ScenarioGridView(const RecordSet& scenarios, QWidget* parent = nullptr);

    ScenarioGridModel* gridModel() const { return model_; }

    // Row heights and column widths as the cells' own sizes; the grid line comes on top.
    void setRowSize(int row, int height);
    void setColumnSize(int column, int width);
    int rowSize(int row) const;
    int columnSize(int column) const;

    // The column under the pointer at the last mouse press (-1 outside the cells), or the current
    // cell's column when the context menu was asked for from the keyboard.
    int pressedColumn() const { return pressedColumn_; }
    // True when the last menu asked for came from the keyboard (the menu key).
    bool menuFromKeyboard() const { return menuFromKeyboard_; }

    void repaintCells();

signals:
    // A left click on a scenario cell, or Enter or Space on the current one.
    void cellChosen(int row, int column);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const RecordSet& scenarios_;
    ScenarioGridModel* model_;
    int pressedColumn_ = -1;
    bool menuFromKeyboard_ = false;
};

} // namespace korva
