#pragma once
// How the analysis window's grid draws its cells and edits its two question numbers.
//
// Every cell gets a one-pixel frame and its text right-aligned 5 pixels from its right edge at
// the top. Scenario columns are written in their scenario's colour, the header row in purple,
// rows 1 .. 5 of the label column in green. Column 0 of rows 13 .. 15 shows a sentence around
// its number ("There is a 10 % chance of ROE below:"), built from the right in three colours.
//
// Editing the numbers of rows 13 and 15 covers only the number, so the sentence around it stays
// readable, and starts with the number selected, so typing replaces it. It accepts digits, "-", "."
// (and the user's decimal separator), backspace and Enter; every key release that changes the text
// reports it, so the window can recompute the scenario columns while the user types.

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace korva {

// The in-place editor of the question numbers.
class QuestionEditor : public QLineEdit {
    Q_OBJECT
public:
    QuestionEditor(int row, QChar decimalSeparator, QWidget* parent = nullptr);
    int row() const { return row_; }

    // True when a typed character may go into the number.
    bool acceptsCharacter(QChar c) const;

signals:
    // A key was released and the text differs from the one last reported.
    void textTyped(int row, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int row_;
    QChar decimalSeparator_;
    QString reported_;
};

class AnalysisCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AnalysisCellDelegate(QChar decimalSeparator, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The colour a cell's text is written in (the sentences of rows 13 .. 15 excepted).
    static QColor textColour(int row, int column, const QPalette& palette);

signals:
    // While typing: the editor of `row` now holds `text`.
    void questionTyped(int row, const QString& text);
    // The editor closed with `text` in it.
    void questionCommitted(int row, const QString& text);

private:
    // The place of the number in a question sentence: between the sentence's first and last
    // pieces, as wide as the number or, while it is being edited, as wide as the editor.
    QRect numberArea(const QRect& cell, const QFont& font, int row, const QString& number,
                     bool editing) const;

    QChar decimalSeparator_;
    // The cell whose editor is open: its sentence keeps room for the editor.
    mutable QPersistentModelIndex editing_;
};

} // namespace korva
