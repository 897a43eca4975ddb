#pragma once
// The scenario analysis table (the workspace's AnalysisTable) as an item model for the analysis
// window's grid. The model holds no data of its own: every text is read from the table when the
// grid paints. Only the numbers in column 0 of rows 13 and 15 can be edited. Read aloud
// (evaluation/analysis_reading.h), each cell says its scenario and its row with its value, and
// the scenarios and row labels are the headers.

#include <QAbstractTableModel>
#include <array>
#include <functional>

namespace korva {

class AnalysisTable;

class AnalysisTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AnalysisTableModel(AnalysisTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // True for column 0 of the probability row (13) and the ROE level row (15).
    static bool isQuestionCell(int row, int column);

    // True (as a bool) for the cells of a scenario column whose inputs changed after the run the
    // column shows: the delegate marks them and the hint says so.
    static constexpr int InputsChangedRole = Qt::UserRole + 1;
    // Tells, per scenario column 1 .. 6, whether its inputs changed since its run; asked on
    // every refresh.
    void setInputsChangedSource(std::function<bool(int column)> source);
    bool inputsChanged(int column) const;
    // The hint of scenario column 1 .. 6 (the seed of its run), which its heading cell gives a
    // screen reader as its description; asked whenever that cell is read.
    void setColumnHintSource(std::function<QString(int column)> source);

    // The table or the scenarios changed elsewhere (a run, Clear, an edit): repaint every cell.
    void refresh();

private:
    AnalysisTable& table_;
    std::function<bool(int)> inputsChangedSource_;
    std::function<QString(int)> columnHintSource_;
    std::array<bool, 7> inputsChanged_{}; // 1 .. 6 used
};

} // namespace korva
