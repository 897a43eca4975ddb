#include "app/analysis_cell_delegate.h"

#include "app/analysis_table_model.h"
#include "chart/sim_chart.h"
#include "evaluation/analysis_table.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <array>

namespace korva {

namespace {

constexpr int kRightGap = 5; // pixels between a text's end and its cell's right edge
constexpr int kTopGap = 1;
// The editor of a question number holds a number of this width and a little room to type.
const QString kEditorSample = QStringLiteral("-000.000");
constexpr int kEditorMargin = 6;
const QColor kInputsChangedBackground(0xFF, 0xE8, 0xB0);

QColor FromColor(Color c) {
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

struct Piece {
    QString text;
    QColor colour;
};

// The sentence of column 0 of rows 13 .. 15, left to right.
std::array<Piece, 3> Sentence(int row, const QString& number, const QColor& buttonText) {
    const QColor black(Qt::black);
    const QColor red(Qt::red);
    switch (row) {
    case AnalysisTable::ProbabilityRow:
        return {{{"There is a ", black}, {number, red}, {" % chance of ROE below:", buttonText}}};
    case AnalysisTable::LevelRow:
        return {{{"The chance of ROE below ", black}, {number, red}, {" % is:", buttonText}}};
    default:
        return {
            {{"", black}, {"", black}, {"The chance of failing to break even is:", buttonText}}};
    }
}

} // namespace

// ---- QuestionEditor --------------------------------------------------------------------------

QuestionEditor::QuestionEditor(int row, QChar decimalSeparator, QWidget* parent)
    : QLineEdit(parent), row_(row), decimalSeparator_(decimalSeparator) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFrame(false);
}

bool QuestionEditor::acceptsCharacter(QChar c) const {
    return c.isDigit() || c == u'-' || c == u'.' || c == decimalSeparator_;
}

void QuestionEditor::keyPressEvent(QKeyEvent* event) {
    // Keys that type a character other than a digit, a sign or a point are dropped; keys that
    // type nothing (arrows, Home, Delete, Escape, Tab) and backspace keep working.
    const QString text = event->text();
    const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    const bool typesCharacter = !control && !text.isEmpty() && text.at(0).isPrint();
    if (typesCharacter) {
        for (const QChar c : text) {
            if (!acceptsCharacter(c)) {
                event->ignore();
                return;
            }
        }
    }
    if (control && event->matches(QKeySequence::Paste)) {
        return; // a pasted text could hold anything
    }
    QLineEdit::keyPressEvent(event);
}

void QuestionEditor::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (text() != reported_) {
        reported_ = text();
        emit textTyped(row_, reported_);
    }
}

// ---- AnalysisCellDelegate --------------------------------------------------------------------

AnalysisCellDelegate::AnalysisCellDelegate(QChar decimalSeparator, QObject* parent)
    : QStyledItemDelegate(parent), decimalSeparator_(decimalSeparator) {}

QColor AnalysisCellDelegate::textColour(int row, int column, const QPalette& palette) {
    if (column >= 1 && column <= AnalysisTable::ScenarioColumns) {
        return FromColor(ScenarioColours[static_cast<std::size_t>(column)]);
    }
    if (row == 0) {
        return FromColor(clPurple);
    }
    if (row >= 1 && row <= 5) {
        return FromColor(clGreen);
    }
    return palette.color(QPalette::ButtonText);
}

void AnalysisCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int row = index.row();
    const int column = index.column();
    const QRect cell = option.rect;
    const QPalette& palette = option.palette;

    // The three header rows have the button face; the current cell a light highlight that keeps
    // the coloured texts readable.
    QColor background = row <= 2 ? palette.color(QPalette::Button) : palette.color(QPalette::Base);
    // A column whose scenario changed after its run: its header and results on amber, so they
    // are not read as the scenario's of today (the hint says why).
    if (row != 1 && row != 2 && index.data(AnalysisTableModel::InputsChangedRole).toBool()) {
        background = kInputsChangedBackground;
    }
    if ((option.state & QStyle::State_HasFocus) != 0 ||
        (option.state & QStyle::State_Selected) != 0) {
        background = palette.color(QPalette::Highlight).lighter(185);
    }

    painter->save();
    // The frame reaches one pixel above and below the cell, so that neighbours share a line.
    painter->setPen(QPen(palette.color(QPalette::Mid), 1));
    painter->setBrush(background);
    painter->drawRect(cell.left(), cell.top() - 1, cell.width() - 1, cell.height());
    painter->setFont(option.font);

    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    const int top = cell.top() + kTopGap;
    int right = cell.right() + 1 - kRightGap;
    const QRect textArea(cell.left() + 1, top, cell.width() - 2, cell.height() - kTopGap);
    painter->setClipRect(cell);

    if (column == 0 && row >= AnalysisTable::ProbabilityRow && row <= AnalysisTable::LevelRow) {
        const auto pieces = Sentence(row, text, palette.color(QPalette::ButtonText));
        const bool editing = editing_.isValid() && editing_ == index;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            // While the number is edited the editor stands in its place, which is wider.
            const int width = it == pieces.rbegin() + 1 && editing
                                  ? numberArea(cell, option.font, row, text, true).width()
                                  : metrics.horizontalAdvance(it->text);
            painter->setPen(it->colour);
            painter->drawText(QRect(right - width, top, width, textArea.height()),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, it->text);
            right -= width;
        }
    } else {
        painter->setPen(textColour(row, column, palette));
        painter->drawText(QRect(textArea.left(), top, right - textArea.left(), textArea.height()),
                          Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter->restore();
}

QWidget* AnalysisCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    if (!AnalysisTableModel::isQuestionCell(index.row(), index.column())) {
        return nullptr;
    }
    auto* editor = new QuestionEditor(index.row(), decimalSeparator_, parent);
    // Read as the question the number belongs to, and what typing it does.
    editor->setAccessibleName(index.data(Qt::AccessibleTextRole).toString());
    editor->setAccessibleDescription(index.data(Qt::AccessibleDescriptionRole).toString());
    connect(editor, &QuestionEditor::textTyped, this, &AnalysisCellDelegate::questionTyped);
    editing_ = index;
    return editor;
}

void AnalysisCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editing_ == index) {
        editing_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void AnalysisCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = qobject_cast<QuestionEditor*>(editor);
    if (line == nullptr) {
        return;
    }
    // The view repeats this whenever the table changes, which happens while the user types; a
    // text the editor already holds stays as it is, with the cursor where the user left it.
    const QString number = index.data(Qt::EditRole).toString();
    if (line->text() == number) {
        return;
    }
    line->setText(number);
    // Typing replaces the number rather than adding to it.
    line->selectAll();
}

void AnalysisCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                        const QModelIndex& index) const {
    if (auto* line = qobject_cast<QuestionEditor*>(editor)) {
        emit const_cast<AnalysisCellDelegate*>(this)->questionCommitted(index.row(), line->text());
    }
}

QRect AnalysisCellDelegate::numberArea(const QRect& cell, const QFont& font, int row,
                                       const QString& number, bool editing) const {
    const QFontMetrics metrics(font);
    const auto pieces = Sentence(row, number, QColor());
    const int right = cell.right() + 1 - kRightGap - metrics.horizontalAdvance(pieces[2].text);
    int width = metrics.horizontalAdvance(number);
    if (editing) {
        width = std::max(width, metrics.horizontalAdvance(kEditorSample)) + kEditorMargin;
    }
    return QRect(right - width, cell.top(), width, cell.height());
}

void AnalysisCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
    if (AnalysisTableModel::isQuestionCell(index.row(), index.column())) {
        editor->setGeometry(numberArea(option.rect, option.font, index.row(),
                                       index.data(Qt::EditRole).toString(), true));
        return;
    }
    editor->setGeometry(option.rect);
}

} // namespace korva
