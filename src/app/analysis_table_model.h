#pragma once
// The scenario analysis table (the workspace's AnalysisTable) as an item model for the analysis
// window's grid. The model holds no data of its own: every text is read from the table when the
// grid paints. Only the numbers in column 0 of rows 13 and 15 can be edited.

#include <QAbstractTableModel>

namespace korva {

class AnalysisTable;

class AnalysisTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AnalysisTableModel(AnalysisTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // True for column 0 of the probability row (13) and the ROE level row (15).
    static bool isQuestionCell(int row, int column);

    // The table changed elsewhere (a run, Clear, an edit): repaint every cell.
    void refresh();

private:
    AnalysisTable& table_;
};

} // namespace korva
