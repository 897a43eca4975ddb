/*
 * Builds the ration table window in code at fixed pixel positions, with edits bound to the fields
 * of one record. The constructor creates the grid and the notes, then sets the Tab order and the
 * spoken names, which need those controls to exist. The edits work on the record through binding_;
 * its fieldChanged signal leads back to DataSource1DataChange, which recalculates and colours the
 * totals. Closing goes through done(), which posts the record first and keeps the window open if
 * that fails.
 */
#include "app/ration_window.h"

#include "app/controls/bound_colours.h"
#include "app/controls/bound_line_edit.h"
#include "app/controls/bound_memo.h"
#include "app/desktop/pictures.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "data/number_format.h"
#include "data/ration_table.h"
#include "evaluation/workspace.h"
#include "korva_version.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace korva {
namespace {

// Grid geometry inside the panel.
constexpr int kStarX = 140;
// Each column starts where the one before it ends, plus a gap: names at 150, prices at 150 + 137 +
// 2 = 289, dry matter at 361 and the first ration at 405. A changed width moves all that stands to
// its right.
constexpr int kNameX = 150;
constexpr int kNameWidth = 137;
constexpr int kPriceX = kNameX + kNameWidth + 2;
constexpr int kPriceWidth = 70;
constexpr int kDMX = kPriceX + kPriceWidth + 2;
constexpr int kNarrowWidth = 40;
constexpr int kRationX = kDMX + kNarrowWidth + 4;
constexpr int kRationPitch = kNarrowWidth + 2;
constexpr int kGroupGap = 4;
constexpr int kGridTop = 126;
constexpr int kRowPitch = 16;
constexpr int kTotalWidth = 37;

// `ration` counts from 0. The wider gap parts the two bands of four: ration 3 stands at 405 + 3 *
// 42 = 531, ration 4 at 405 + 4 * 42 + 4 = 577.
int RationColumnX(int ration) {
    return kRationX + ration * kRationPitch + (ration >= 4 ? kGroupGap : 0);
}

QLabel* Caption(QWidget* parent, const QString& text, const QRect& where, const QColor& ink,
                int alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(Qt::Alignment(alignment));
    SetTextColour(label, ink);
    return label;
}

// With `points` at 0 the font keeps its size and only the weight changes.
void Emphasize(QWidget* widget, int points, bool bold = true) {
    QFont f = widget->font();
    if (points > 0)
        f.setPointSize(points);
    f.setBold(bold);
    widget->setFont(f);
}

} // namespace

TRationForm::TRationForm(Workspace& workspace, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts), binding_(workspace.rations(), prompts, this) {
    // CustomizeWindowHint turns the default title bar buttons off, so the ones wanted are named
    // here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont sans(QStringLiteral("Arial"), 8);
    // Where Arial is not installed, the hint has another sans-serif font chosen.
    sans.setStyleHint(QFont::SansSerif);
    setFont(sans);
    // The controls have fixed positions and no layout, so the window must not be resized.
    setFixedSize(WindowWidth, WindowHeight);

    auto* panel = new QWidget(this);
    panel->setGeometry(4, 4, WindowWidth - 8, WindowHeight - 8);
    SetBackgroundColour(panel, colour::MoneyGreen());
    SetTextColour(panel, colour::Teal());

    BitBtnPrint =
        new QPushButton(PictureIcon(picture::Print), QStringLiteral("Ration Summary "), panel);
    BitBtnPrint->setGeometry(10, 10, 122, 34);
    BitBtnPrint->setFocusPolicy(Qt::ClickFocus);
    BitBtn4 = new QPushButton(PictureIcon(picture::UserGuide), QStringLiteral("User Guide"), panel);
    BitBtn4->setGeometry(10, 50, 122, 28);
    Emphasize(BitBtn4, 0);
    SetTextColour(BitBtn4, colour::Purple());
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("&Close"), panel);
    BitBtn2->setGeometry(10, 84, 122, 28);
    BitBtn2->setToolTip(QStringLiteral("Close the current form"));
    SetTextColour(BitBtn2, Qt::black);
    // Buttons in a QDialog are auto-default, so Enter in an edit would press one of them.
    for (QPushButton* button : {BitBtnPrint, BitBtn4, BitBtn2})
        button->setAutoDefault(false);

    auto* title = Caption(panel, QStringLiteral("Ration Table"), QRect(kStarX, 8, 604, 24),
                          colour::Navy(), Qt::AlignCenter);
    Emphasize(title, 12);
    SetBackgroundColour(title, colour::SkyBlue());
    auto* subtitle = Caption(
        panel, QStringLiteral("Click cells below to change ingredients, prices and percentages"),
        QRect(kStarX, 32, 604, 18), colour::Navy(), Qt::AlignCenter);
    SetBackgroundColour(subtitle, colour::SkyBlue());

    buildGrid(panel);
    buildNotes(panel);

    ImageLogoMaker = new QLabel(this);
    ImageLogoMaker->setPixmap(ProgramPicture(picture::MakerLogo));
    ImageLogoMaker->hide();

    connect(BitBtnPrint, &QPushButton::clicked, this, &TRationForm::BitBtnPrintClick);
    connect(BitBtn4, &QPushButton::clicked, this, &TRationForm::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(&binding_, &RecordBinding::fieldChanged, this, &TRationForm::DataSource1DataChange);

    // Needs the edits and the notes, so it comes after buildGrid and buildNotes.
    setTabOrder();
    // The print button is skipped by Tab; this key reaches it from the keyboard.
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    connect(printKey, &QShortcut::activated, this, &TRationForm::BitBtnPrintClick);
    // The general pass runs before the rows are named, so that the names given by
    // nameIngredientRow are the ones that stay.
    NameControlsFromCaptions(this);
    DescribeShortcut(BitBtnPrint, QKeySequence::Print);
    for (int n = 1; n <= kIngredientCount; ++n) {
        nameIngredientRow(n);
        // The price, dry matter and ration edits of a row are spoken with the ingredient's name,
        // so they are named anew as it is typed.
        connect(edits_[static_cast<std::size_t>(IngredientNameField(n))], &QLineEdit::textChanged,
                this, [this, n] { nameIngredientRow(n); });
    }
    FormCreate();
    // Fills the totals for the record as it is on opening; after that the signal does it.
    DataSource1DataChange();
}

// Names the edits of row `n`, counted from 1, for a screen reader. It reads the captions, so the
// grid and the notes must have been built.
void TRationForm::nameIngredientRow(int n) {
    const auto at = [this](int field) { return edits_[static_cast<std::size_t>(field)]; };
    BoundLineEdit* name = at(IngredientNameField(n));
    const QString number = QStringLiteral("Ingredient %1").arg(n);
    name->setAccessibleName(number);
    // The star beside the first ingredient points to the note below the grid.
    if (n == 1)
        name->setAccessibleDescription(SpokenName({grainNote_->text().remove(u'*')}));
    // A name of blanks counts as empty: row 3 is then spoken as "Ingredient 3, " and the column,
    // else as "Barley, " and the column.
    const QString shown = name->text().trimmed();
    const QString row = (shown.isEmpty() ? number : shown) + QStringLiteral(", ");
    at(IngredientPriceField(n))->setAccessibleName(row + SpokenName({priceCaption_->text()}));
    at(IngredientDMField(n))->setAccessibleName(row + SpokenName({dmCaption_->text()}));
    // The column numbers repeat in both bands, so the band is spoken too: for r = 5, r / 4 picks
    // "Finishing" and the column caption reads 2.
    for (int r = 0; r < kRationCount; ++r) {
        at(RationFieldIndex(r, n))
            ->setAccessibleName(row +
                                SpokenName({bandCaptions_[static_cast<std::size_t>(r / 4)]->text(),
                                            rationCaptions_[static_cast<std::size_t>(r)]->text()}));
    }
}

// Creates the captions, edits and totals, and keeps in members those that are used later. edits_
// is filled by field index, which the rest of the class relies on to find an edit.
void TRationForm::buildGrid(QWidget* panel) {
    auto* rations = Caption(panel, QStringLiteral("Rations"),
                            QRect(kRationX, 56, RationColumnX(7) + kNarrowWidth - kRationX, 18),
                            colour::Teal(), Qt::AlignCenter);
    Emphasize(rations, 10);
    // Four columns less the gap after the last: 4 * 42 - 2 = 166. Two bands and the 6 pixels
    // between them make 338, the width of the "Rations" caption above.
    const int bandWidth = 4 * kRationPitch - 2;
    auto* background =
        Caption(panel, QStringLiteral("Backround (%)"), QRect(RationColumnX(0), 76, bandWidth, 18),
                colour::Navy(), Qt::AlignCenter);
    bandCaptions_[0] = background;
    Emphasize(background, 10);
    SetBackgroundColour(background, colour::SkyBlue());
    auto* finishing =
        Caption(panel, QStringLiteral("Finishing (%)"), QRect(RationColumnX(4), 76, bandWidth, 18),
                colour::Navy(), Qt::AlignCenter);
    Emphasize(finishing, 10);
    SetBackgroundColour(finishing, colour::Tooltip());
    bandCaptions_[1] = finishing;
    for (int r = 0; r < kRationCount; ++r) {
        // r % 4 + 1 numbers the columns 1 to 4 in each band.
        auto* number =
            Caption(panel, QString::number(r % 4 + 1),
                    QRect(RationColumnX(r), 96, kNarrowWidth, 16), colour::Teal(), Qt::AlignCenter);
        Emphasize(number, 0);
        rationCaptions_[static_cast<std::size_t>(r)] = number;
    }
    auto* price =
        Caption(panel, QStringLiteral("As Fed Price $/Tonne"), QRect(kPriceX, 84, kPriceWidth, 40),
                colour::Teal(), Qt::AlignHCenter | Qt::AlignBottom);
    price->setWordWrap(true);
    priceCaption_ = price;
    dmCaption_ = Caption(panel, QStringLiteral("% DM"), QRect(kDMX, 108, kNarrowWidth, 16),
                         colour::Teal(), Qt::AlignCenter);

    // Stands level with the first ingredient's row, the one the note below the grid is about.
    auto* star = Caption(panel, QStringLiteral("*"), QRect(kStarX, kGridTop, 10, 15),
                         colour::Fuchsia(), Qt::AlignCenter);
    Emphasize(star, 10);

    // `field` picks both the record field the edit is bound to and its slot in edits_, so the two
    // cannot drift apart. `row` counts from 1: row 1 is at 126, row 2 at 142, and a height of 15
    // leaves a line of one pixel between them.
    auto makeEdit = [&](int field, int x, int width, int row, const QColor& base) {
        auto* edit = new BoundLineEdit(
            binding_, RationFieldDefs()[static_cast<std::size_t>(field)].name, panel);
        edit->setGeometry(x, kGridTop + (row - 1) * kRowPitch, width, kRowPitch - 1);
        edit->setFrame(false);
        edit->setTextMargins(2, 0, 2, 0);
        SetBackgroundColour(edit, base);
        SetTextColour(edit, Qt::black);
        edits_[static_cast<std::size_t>(field)] = edit;
        return edit;
    };
    for (int n = 1; n <= kIngredientCount; ++n) {
        makeEdit(IngredientNameField(n), kNameX, kNameWidth, n, Qt::white);
        BoundLineEdit* price =
            makeEdit(IngredientPriceField(n), kPriceX, kPriceWidth, n, Qt::white);
        price->setAlignment(Qt::AlignRight);
        // The first ingredient's price cannot be typed here. It can still be clicked to select and
        // copy it, but Tab passes it by, and setTabOrder leaves it out to match.
        if (n == 1) {
            price->setReadOnly(true);
            price->setFocusPolicy(Qt::ClickFocus);
            SetBackgroundColour(price, colour::DarkGrey());
        }
        makeEdit(IngredientDMField(n), kDMX, kNarrowWidth, n, Qt::white)
            ->setAlignment(Qt::AlignRight);
        for (int r = 0; r < kRationCount; ++r) {
            makeEdit(RationFieldIndex(r, n), RationColumnX(r), kNarrowWidth, n,
                     r < 4 ? colour::Highlight() : colour::Tooltip())
                ->setAlignment(Qt::AlignRight);
        }
    }
    // Follows the number of ingredients, as the top of the notes does, so more rows push both
    // down.
    const int totalsTop = kGridTop + kIngredientCount * kRowPitch + 3;
    for (int r = 0; r < kRationCount; ++r) {
        // The text is empty until DataSource1DataChange fills it.
        auto* total = Caption(panel, QString(), QRect(RationColumnX(r), totalsTop, kTotalWidth, 16),
                              Qt::black, Qt::AlignRight | Qt::AlignVCenter);
        // The object name, "T" and the ration's letter, lets a total be found with findChild.
        total->setObjectName(QStringLiteral("T") + QChar(RationLetter(r)));
        total->setIndent(3);
        SetBackgroundColour(total, colour::Aqua());
        totals_[static_cast<std::size_t>(r)] = total;
    }
}

// Places the notes below the totals row. grainNote_ is kept because nameIngredientRow speaks its
// text with the first ingredient's name.
void TRationForm::buildNotes(QWidget* panel) {
    const int top = kGridTop + kIngredientCount * kRowPitch + 34;
    grainNote_ =
        Caption(panel,
                QStringLiteral("*  Variable feed grain price inputs and processing costs "
                               "apply only to this ingredient.  All Feed units are in "
                               "metric Tonnes."),
                QRect(kNameX, top, 231, 64), colour::Fuchsia(), Qt::AlignLeft | Qt::AlignTop);
    grainNote_->setWordWrap(true);
    grainNote_->setMargin(3);
    SetBackgroundColour(grainNote_, colour::SkyBlue());
    auto* important = Caption(panel,
                              QStringLiteral("Important!   Enter all ration formulations using % "
                                             "dry matter.\nTotal %'s must add to 100%"),
                              QRect(kNameX + 231 + 18, top, 344, 32), colour::Blue(),
                              Qt::AlignLeft | Qt::AlignTop);
    important->setWordWrap(true);

    auto* heading = Caption(panel, QStringLiteral("User Notes:"), QRect(kNameX, top + 76, 200, 16),
                            colour::Navy());
    Emphasize(heading, 0);
    notes_ = new BoundMemo(binding_, "ANotes", panel);
    // The memo is spoken by its visible heading, so a changed heading changes both.
    notes_->setAccessibleName(SpokenName({heading->text()}));
    notes_->setGeometry(kNameX, top + 94, 593, 153);
    SetTextColour(notes_, colour::Navy());
    SetBackgroundColour(notes_, Qt::white);
}

// Tab runs down the columns, not along the rows: prices, dry matter, each ration from top to
// bottom, then the notes, the ingredient names and two buttons. Someone entering a ration thus
// goes through its percentages in one run.
void TRationForm::setTabOrder() {
    std::vector<QWidget*> order;
    // Starts at 2 because the first price is read-only.
    for (int n = 2; n <= kIngredientCount; ++n)
        order.push_back(edits_[static_cast<std::size_t>(IngredientPriceField(n))]);
    for (int n = 1; n <= kIngredientCount; ++n)
        order.push_back(edits_[static_cast<std::size_t>(IngredientDMField(n))]);
    for (int r = 0; r < kRationCount; ++r) {
        for (int n = 1; n <= kIngredientCount; ++n)
            order.push_back(edits_[static_cast<std::size_t>(RationFieldIndex(r, n))]);
    }
    order.push_back(notes_);
    order.push_back(edits_[static_cast<std::size_t>(IngredientNameField(1))]);
    for (int n = 2; n <= kIngredientCount; ++n)
        order.push_back(edits_[static_cast<std::size_t>(IngredientNameField(n))]);
    order.push_back(BitBtn4);
    order.push_back(BitBtn2);
    // Qt's function links one pair at a time, so the pairs must be made in order for the chain to
    // hold. It is written with QWidget:: because this class's own setTabOrder hides it.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

BoundLineEdit* TRationForm::edit(const std::string& fieldName) const {
    const int index = binding_.table().findField(fieldName);
    // An unknown field name, or a field past the grid's edits, gives null, so a caller has to
    // check the result.
    if (index < 0 || index >= static_cast<int>(edits_.size()))
        return nullptr;
    return edits_[static_cast<std::size_t>(index)];
}

void TRationForm::FormCreate() {
    setWindowTitle(QStringLiteral("    " KORVA_VERSION_CAPTION "     "));
}

// Recalculates all the totals whichever field changed, as the signal's field is not looked at.
void TRationForm::DataSource1DataChange() {
    const RecordSet& rations = binding_.table();
    for (int r = 0; r < kRationCount; ++r) {
        QLabel* label = totals_[static_cast<std::size_t>(r)];
        double total = 0.0;
        try {
            total = RationTotal(rations, r);
        } catch (const std::exception&) {
            // A table without these fields (an unusual file) shows no totals.
            label->setText(QString());
            // Only this ration is passed over; its label keeps the background it had.
            continue;
        }
        // The separators come from the record set's own format settings.
        label->setText(QString::fromStdString(
            FormatFloat("0.0", total, rations.formatSettings().decimalSeparator,
                        rations.formatSettings().thousandSeparator)));
        // Exactly 100: a total that only displays as 100.0 is not one.
        const QColor background =
            total > 100.0 ? colour::Red() : (total == 100.0 ? colour::Aqua() : colour::Yellow());
        // 99.96 is shown as 100.0 but stays yellow, and 100.04 is red.
        SetBackgroundColour(label, background);
    }
}

void TRationForm::BitBtnPrintClick() {
    // The window prints nothing itself; whoever is connected to the signal does the work.
    emit rationSummaryRequested();
}

void TRationForm::BitBtn4Click() {
    OpenUserGuide(prompts_);
}

// The Close button, Escape and the title bar all arrive here, since QDialog turns a close into
// reject() and that calls done(). Returning without calling the base class leaves the window open
// with its entries.
void TRationForm::done(int result) {
    // The edit being typed in is written and the record posted before the window goes.
    if (!binding_.post())
        return;
    QDialog::done(result);
}

} // namespace korva
