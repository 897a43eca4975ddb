/*
 * Serves an AnalysisTable, held by reference, to Qt views as a flat grid of strings, spoken
 * readings and flags. Cell texts are fetched from the table on each data() call, while the marks
 * for changed inputs are cached: refresh() asks the installed source for them, and data() and
 * headerData() read the stored answers. refresh() also tells the views to read again, so it has to
 * run after the table or a scenario's inputs change.
 */
#include "app/analysis_table_model.h"

#include "evaluation/analysis_reading.h"
#include "evaluation/analysis_table.h"

#include <utility>

namespace korva {

AnalysisTableModel::AnalysisTableModel(AnalysisTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

// A valid parent is a cell, and cells have no children, hence 0 there and in columnCount().
int AnalysisTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : AnalysisTable::RowCount;
}

int AnalysisTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : AnalysisTable::ColumnCount;
}

bool AnalysisTableModel::isQuestionCell(int row, int column) {
    return column == 0 && (row == AnalysisTable::ProbabilityRow || row == AnalysisTable::LevelRow);
}

QVariant AnalysisTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // Both roles give the same string, so the delegate can compare an open editor's text with the
    // cell and leave it alone when they match. cell() takes the column first.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return QString::fromStdString(table_.cell(index.column(), index.row()));
    }
    if (role == InputsChangedRole) {
        return inputsChanged(index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignTop);
    }
    if (role == Qt::AccessibleTextRole) {
        return QString::fromStdString(AnalysisCellReading(table_, index.column(), index.row(),
                                                          inputsChanged(index.column())));
    }
    if (role == Qt::AccessibleDescriptionRole) {
        if (index.column() == 0) {
            return QString::fromStdString(QuestionHelp(index.row()));
        }
        // The seed of a column's run is told at its heading only: said at every cell, it would
        // follow each value the arrows reach.
        if (index.row() != 0 || !columnHintSource_)
            return QString();
        return columnHintSource_(index.column());
    }
    return {};
}

QVariant AnalysisTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    return QString::fromStdString(orientation == Qt::Horizontal
                                      ? AnalysisColumnName(table_, section, inputsChanged(section))
                                      : AnalysisRowName(table_, section));
}

Qt::ItemFlags AnalysisTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // An edit does not come back through the model: the delegate's setModelData() emits
    // questionCommitted instead.
    if (isQuestionCell(index.row(), index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void AnalysisTableModel::setInputsChangedSource(std::function<bool(int)> source) {
    inputsChangedSource_ = std::move(source);
    refresh();
}

void AnalysisTableModel::setColumnHintSource(std::function<QString(int)> source) {
    columnHintSource_ = std::move(source);
}

// The range test comes before the array access, so callers may pass any column; column 0 yields
// false.
bool AnalysisTableModel::inputsChanged(int column) const {
    return column >= 1 && column <= AnalysisTable::ScenarioColumns &&
           inputsChanged_[static_cast<std::size_t>(column)];
}

void AnalysisTableModel::refresh() {
    for (int column = 1; column <= AnalysisTable::ScenarioColumns; ++column) {
        // An empty std::function tests false, so without a source every scenario column is
        // unmarked.
        inputsChanged_[static_cast<std::size_t>(column)] =
            inputsChangedSource_ && inputsChangedSource_(column);
    }
    // No roles are named, which Qt takes as all of them changed, so colours and accessible texts
    // are renewed too.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace korva
