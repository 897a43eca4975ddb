/*
 * Builds the window in which one scenario is edited, keeps its calculated end dates and weights up
 * to date, and starts the simulation when it closes. The constructor places the controls by fixed
 * coordinates and ties them to record fields through two bindings, one for the scenarios and one
 * for the rations shown for reference. Typing flows from the edits through DeriveEnds into the
 * read-only end fields. Leaving the window passes through done(), which stores the record and then
 * runs the simulation unless skipRun_ is set. The edits are found by field name through edit(), so
 * the builders must run before anything that looks one up.
 */
#include "app/input_window.h"

#include "app/controls/bound_colours.h"
#include "app/controls/bound_combo_box.h"
#include "app/controls/bound_label.h"
#include "app/controls/bound_line_edit.h"
#include "app/controls/bound_radio_group.h"
#include "app/desktop/pictures.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "app/parts/exchange_links.h"
#include "app/parts/spoken_events.h"
#include "app/parts/status_bar.h"
#include "app/parts/window_teardown.h"
#include "data/ration_table.h"
#include "data/scenario_table.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <tuple>
#include <utility>

namespace korva {
namespace {

constexpr int kTop = 44;      // below the heading band
// Two pixels more than kEditHeight, which is the gap between one edit and the next.
constexpr int kRowPitch = 21; // one captioned edit
constexpr int kEditHeight = 19;
constexpr int kGroupGap = 5;

// The three columns: group caption, item caption and edit.
struct Column {
    int groupX, groupWidth, itemX, itemWidth, editX, editWidth;
};
// The parts stand two pixels apart: group captions end at 6 + 104 = 110, item captions run from
// 112 to 198 and edits from 200 to 270. The middle column ends at 460 + 80 = 540, short of the
// right column at 556.
constexpr Column kLeft{6, 104, 112, 86, 200, 70};
constexpr Column kMiddle{288, 100, 390, 68, 460, 80};

// The right column's "Other Costs".
constexpr int kCostCaptionX = 556;
constexpr int kCostCaptionWidth = 128;
constexpr int kBkgCostX = 688;
// The first cost column ends at 688 + 50 = 738, which leaves ten pixels before this one.
constexpr int kFinishCostX = 748;
constexpr int kCostWidth = 50;

QLabel* Caption(QWidget* parent, const QString& text, const QRect& where,
                int alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    // The parent owns the label and deletes it, so callers may drop the returned pointer.
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(Qt::Alignment(alignment));
    return label;
}

void Bold(QWidget* widget, int points = 0, bool underline = false) {
    QFont f = widget->font();
    f.setBold(true);
    f.setUnderline(underline);
    // Zero points keeps the size the widget already has.
    if (points > 0)
        f.setPointSize(points);
    widget->setFont(f);
}

// A group caption that does not fit on one line breaks before its unit ("End Date" over
// "(mm/dd/yyyy)"), never inside it.
void WrapBeforeUnit(QLabel* caption) {
    const QString text = caption->text();
    // The caption needs its text, font and width before this is called, as all three decide the
    // break. "End Date (mm/dd/yyyy)" has its last " (" at 8 and splits there; "(lb)" has none and
    // stays whole.
    const qsizetype unit = text.lastIndexOf(QStringLiteral(" ("));
    if (unit > 0 && caption->fontMetrics().horizontalAdvance(text) > caption->width())
        caption->setText(text.left(unit).trimmed() + u'\n' + text.mid(unit + 1));
}

// A group of captioned edits in one column.
struct Group {
    QString caption;
    std::vector<std::pair<QString, const char*>> items; // item caption, field
    QColor colour;
    // Set for the calculated end dates and weights, which can be focused but not typed into.
    bool readOnly = false;
};

} // namespace

// Turns a date pattern into the hint shown to the user, one run of equal letters at a time. Days
// and months are shown with two letters however short the pattern is, while years and separators
// keep their length: "M/d/yyyy" gives "(mm/dd/yyyy)".
QString DateFormatCaption(const std::string& pattern) {
    QString caption;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'd')
            caption += QStringLiteral("dd");
        else if (c == 'M')
            caption += QStringLiteral("mm");
        else if (c == 'y')
            caption += QString(static_cast<int>(run), u'y');
        else
            caption += QString(static_cast<int>(run), QChar(c));
        // Steps over the whole run, so "yyyy" is handled once and not four times; a run is at
        // least one character, so the loop moves on each time.
        i += run;
    }
    return QStringLiteral("(") + caption + QStringLiteral(")");
}

TInputForm::TInputForm(Workspace& workspace, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), workspace_(workspace), prompts_(prompts),
      binding_(workspace.scenarios(), prompts, this),
      rationBinding_(workspace.rations(), prompts, this) {
    QFont sans(QStringLiteral("Arial"), 8);
    sans.setStyleHint(QFont::SansSerif);
    setFont(sans);
    // CustomizeWindowHint switches off the default title bar hints, leaving the title and the
    // close button named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(WindowWidth, WindowHeight);
    resize(WindowWidth, WindowHeight);

    auto* heading = Caption(this, QStringLiteral("  Enter input data for this Scenario:  "),
                            QRect(0, 4, WindowWidth, 32), Qt::AlignCenter);
    QFont times(QStringLiteral("Times New Roman"), 16, QFont::Bold);
    times.setStyleHint(QFont::Serif);
    heading->setFont(times);
    SetTextColour(heading, colour::Navy());

    // These four create the edits, the radio group, the ration boxes, the Run and Close buttons
    // and the links. The connections and the tab order below use those pointers, so this has to
    // come first.
    buildLeftColumn();
    buildMiddleColumn();
    buildRightColumn();
    buildRationPanel();

    BitBtn4 = new QPushButton(PictureIcon(picture::UserGuide), QStringLiteral("User Guide"), this);
    BitBtn4->setGeometry(kLeft.groupX, 608, 110, 28);
    Bold(BitBtn4);
    SetTextColour(BitBtn4, colour::Purple());

    ComboIterations = new QComboBox(this);
    ComboIterations->addItems(
        {QStringLiteral("1000"), QStringLiteral("5000"), QStringLiteral("10000")});
    // kDefaultIterations has to be one of the three texts above: otherwise findText gives -1,
    // nothing is selected, and done() reads the empty text as 0 iterations.
    ComboIterations->setCurrentIndex(
        ComboIterations->findText(QString::number(kDefaultIterations)));
    ComboIterations->setToolTip(QStringLiteral("Set the number of simulation iteration"));
    // Hidden from the user, but done() still takes the number of iterations from it.
    ComboIterations->hide();

    StatusBar1 = new SimulationStatusBar(this);

    connect(BitBtnRun, &QPushButton::clicked, this, &TInputForm::BitBtnRunClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TInputForm::BitBtnCloseClick);
    connect(BitBtn4, &QPushButton::clicked, this, &TInputForm::BitBtn4Click);
    connect(priceMode_, &BoundRadioGroup::valueChanged, this, &TInputForm::RadioGroupPriceChange);
    connect(bkgRation_, &BoundComboBox::shownTextChanged, this, &TInputForm::ComboBkgRatChange);
    connect(finishRation_, &BoundComboBox::shownTextChanged, this,
            &TInputForm::ComboFinishRatChange);
    // The end dates and weights follow the purchase weight, the days and the gains as they are
    // typed, the purchase date when it is left, and every record that becomes current.
    for (const scenario::Field field :
         {scenario::InWt, scenario::DOFBkg, scenario::DOFPasture, scenario::DOFFinish,
          scenario::ADGBkg, scenario::ADGPasture, scenario::ADGFinish}) {
        // While a record is being loaded the edits change one after another, and a calculation in
        // between would mix values of the old and the new record. The recordReloaded connection
        // below calculates once, when they are all in place.
        connect(edit(field), &QLineEdit::textChanged, this, [this] {
            if (!binding_.isReloading())
                DeriveEnds();
        });
        // Leaving the field says which end dates and weights it changed.
        connect(edit(field), &QLineEdit::editingFinished, this, &TInputForm::announceChangedEnds);
    }
    // The date has no textChanged connection of its own. It is calculated from here when the field
    // is left, though typing in a weight, days or gain field also reads the date as shown.
    connect(edit(scenario::InDate), &QLineEdit::editingFinished, this, [this] {
        DeriveEnds();
        announceChangedEnds();
    });
    connect(&binding_, &RecordBinding::recordReloaded, this, &TInputForm::DeriveEnds);
    // Asked for each time the name is needed, so it gives the number of the record that is current
    // then and not of the one current now.
    binding_.setRecordName(
        [this] { return "Scenario " + std::to_string(workspace_.scenarios().recNo()); });

    // Comes after every control has been made. FormCreate goes last, since it sets the status bar,
    // enables the price edits and fills in the end fields.
    buildTabOrder();
    NameControlsFromCaptions(this);
    FormCreate();
}

TInputForm::~TInputForm() {
    // Child widgets are deleted by the base class, after binding_ and the other members of this
    // class are gone. A signal sent by a child at that point must not reach this object, so the
    // connections are cut while everything still exists.
    DisconnectControlsFrom(this);
}

void TInputForm::buildLeftColumn() {
    // Follows the date format of the scenario table, so the hint matches the form in which dates
    // are shown and read.
    const QString dateCaption =
        DateFormatCaption(workspace_.scenarios().formatSettings().shortDate.pattern());
    auto addEdit = [&](const char* field, const QRect& where, const QColor& base, bool readOnly,
                       const QStringList& captions) {
        // Makes one edit tied to a record field and adds it to edits_, which is what makes it
        // visible to edit(), the tab order and the calculation of the ends.
        auto* e = new BoundLineEdit(binding_, field, this);
        e->setGeometry(where);
        e->setAccessibleName(SpokenName(captions));
        SetBackgroundColour(e, base);
        if (readOnly)
            e->setReadOnly(true); // read, and reached by Tab, but not typed into
        edits_.push_back(e);
        return e;
    };
    int y = kTop;
    const Column& c = kLeft;
    // Scenario number and description carry no group; their captions stand at the left.
    Caption(this, QStringLiteral("Scenario #"), QRect(c.groupX, y, c.groupWidth, kEditHeight));
    addEdit("SNum", QRect(c.editX, y, c.editWidth, kEditHeight), colour::Window(), true,
            {QStringLiteral("Scenario #")});
    y += kRowPitch;
    Caption(this, QStringLiteral("Description"), QRect(c.groupX, y, c.groupWidth, kEditHeight));
    // Starts where the item captions do and reaches the right edge of the edits: 270 - 112 = 158
    // pixels wide.
    addEdit("Description", QRect(c.itemX, y, c.editX + c.editWidth - c.itemX, kEditHeight),
            colour::Window(), false, {QStringLiteral("Description")});
    y += kRowPitch;

    // The order here is the order on the screen, and the height is nearly used up: two rows above,
    // 25 rows here and seven gaps bring y from 44 to 604, four pixels above the User Guide button
    // at 608. One more row would run into it.
    const std::vector<Group> groups = {
        {dateCaption, {{QStringLiteral("Date In"), "InDate"}}, colour::Highlight()},
        {QStringLiteral("(lb)"),
         {{QStringLiteral("Purchase Weight"), "InWt"}},
         colour::Highlight()},
        {QStringLiteral("($/lb)"),
         {{QStringLiteral("Purchase Price"), "InPrice"}},
         colour::Highlight()},
        {QStringLiteral("Days on Feed"),
         {{QStringLiteral("Background"), "DOFBkg"},
          {QStringLiteral("Pasture"), "DOFPasture"},
          {QStringLiteral("Finishing"), "DOFFinish"}},
         colour::Window()},
        {QStringLiteral("DM conversion"),
         {{QStringLiteral("Background"), "DMBkg"}, {QStringLiteral("Finishing"), "DMFinish"}},
         colour::Highlight()},
        {QStringLiteral("Average Daily Gain (lb)"),
         {{QStringLiteral("Background"), "ADGBkg"},
          {QStringLiteral("Pasture"), "ADGPasture"},
          {QStringLiteral("Finishing"), "ADGFinish"}},
         colour::Window()},
        {QStringLiteral("Death Loss (%)"),
         {{QStringLiteral("Background"), "DLBkg"},
          {QStringLiteral("Pasture"), "DLPasture"},
          {QStringLiteral("Finishing"), "DLFinish"}},
         colour::SkyBlue()},
        {QStringLiteral("End Date ") + dateCaption,
         {{QStringLiteral("Background"), "OutDateBkg"},
          {QStringLiteral("Pasture"), "OutDatePasture"},
          {QStringLiteral("Finishing"), "OutDateFinish"}},
         colour::ScrollBar(),
         true},
        {QStringLiteral("End Weight (lb)"),
         {{QStringLiteral("Background"), "OutWtBkg"},
          {QStringLiteral("Pasture"), "OutWtPasture"},
          {QStringLiteral("Finishing"), "OutWtFinish"}},
         colour::ScrollBar(),
         true},
        {QStringLiteral("Feed Grain Price ($/Tonne)"),
         {{QStringLiteral("Highest"), "BPriceH"},
          {QStringLiteral("Most Likely"), "BPriceM"},
          {QStringLiteral("Lowest"), "BPriceL"}},
         colour::Window()},
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        // Single-item groups (date, weight, price) stand together without a gap.
        if (group.items.size() > 1)
            y += kGroupGap;
        // The group caption is as tall as its rows, less the gap under the last one: three rows
        // give 3 * 21 - 2 = 61 pixels, enough for a caption broken into two lines.
        const int rows = static_cast<int>(group.items.size());
        auto* caption =
            Caption(this, group.caption, QRect(c.groupX, y, c.groupWidth, rows * kRowPitch - 2),
                    Qt::AlignLeft | Qt::AlignTop);
        caption->setContentsMargins(0, 3, 0, 0);
        // Called after Caption has set the width, which the break is measured against.
        WrapBeforeUnit(caption);
        for (const auto& [item, field] : group.items) {
            Caption(this, item, QRect(c.itemX, y, c.itemWidth, kEditHeight));
            // The group caption goes into the spoken name too, because "Background" or "Finishing"
            // alone appears in several groups.
            addEdit(field, QRect(c.editX, y, c.editWidth, kEditHeight), group.colour,
                    group.readOnly, {group.caption, item});
            y += kRowPitch;
        }
    }
}

void TInputForm::buildMiddleColumn() {
    const Column& c = kMiddle;
    int y = kTop;
    auto* choose =
        Caption(this, QStringLiteral("Choose Price"), QRect(c.groupX, y, c.groupWidth, kEditHeight),
                Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(choose, colour::Purple());
    Bold(choose);
    // The record stores "1" or "2", not the caption. RadioGroupPriceChange compares with "1", so
    // the two places have to change together.
    priceMode_ = new BoundRadioGroup(binding_, "CanadianPrice", QString(),
                                     {{{QStringLiteral("Futures Price"), QStringLiteral("1")},
                                       {QStringLiteral("Canadian Price"), QStringLiteral("2")}}},
                                     this);
    priceMode_->setGeometry(c.itemX, y - 2, c.editX + c.editWidth - c.itemX, 42);
    priceMode_->setAccessibleName(SpokenName({choose->text()}));
    y += 44;

    // Rows that stand together on the screen are highest, most likely and lowest of one quantity.
    // The colours appear again in RadioGroupPriceChange, which repaints these edits whenever the
    // mode changes; a colour altered only here would be lost then.
    const std::vector<Group> groups = {
        {QStringLiteral("Cattle Futures  (us$/lb)"),
         {{QStringLiteral("Highest"), "FPriceH"},
          {QStringLiteral("Most Likely"), "FPriceM"},
          {QStringLiteral("Lowest"), "FPriceL"}},
         colour::Highlight()},
        {QStringLiteral("Cattle Basis ($/lb)"),
         {{QStringLiteral("Strongest"), "BasisH"},
          {QStringLiteral("Most Likely"), "BasisM"},
          {QStringLiteral("Weakest"), "BasisL"}},
         colour::Window()},
        {QStringLiteral("Currency (us$/c$)"),
         {{QStringLiteral("Highest"), "CurrencyH"},
          {QStringLiteral("Most Likely"), "CurrencyM"},
          {QStringLiteral("Lowest"), "CurrencyL"}},
         colour::Highlight()},
        {QStringLiteral("Canadian Price ($/lb)"),
         {{QStringLiteral("Highest"), "CPriceH"},
          {QStringLiteral("Most Likely"), "CPriceM"},
          {QStringLiteral("Lowest"), "CPriceL"}},
         colour::Window()},
    };
    for (const Group& group : groups) {
        y += kGroupGap;
        // Each group of this column has three items, so the caption height is fixed at three rows.
        // A group of another size would need the calculation used in the left column.
        auto* caption =
            Caption(this, group.caption, QRect(c.groupX, y, c.groupWidth, 3 * kRowPitch - 2),
                    Qt::AlignLeft | Qt::AlignTop);
        caption->setContentsMargins(0, 3, 0, 0);
        WrapBeforeUnit(caption);
        for (const auto& [item, field] : group.items) {
            Caption(this, item, QRect(c.itemX, y, c.itemWidth, kEditHeight));
            auto* e = new BoundLineEdit(binding_, field, this);
            e->setGeometry(c.editX, y, c.editWidth, kEditHeight);
            e->setAccessibleName(SpokenName({group.caption, item}));
            SetBackgroundColour(e, group.colour);
            edits_.push_back(e);
            y += kRowPitch;
        }
    }
    y += kGroupGap;
    // These two have no group, so their captions take the room of both caption columns. The last
    // row ends at y = 407, just above the ration panel at 414.
    for (const auto& [item, field] :
         {std::pair{QStringLiteral("Interest Rate (%)"), "InterestRate"},
          std::pair{QStringLiteral("Equity (%)"), "Equity"}}) {
        Caption(this, item, QRect(c.groupX, y, c.groupWidth + c.itemWidth, kEditHeight));
        auto* e = new BoundLineEdit(binding_, field, this);
        e->setGeometry(c.editX, y, c.editWidth, kEditHeight);
        e->setAccessibleName(SpokenName({item}));
        SetBackgroundColour(e, colour::Highlight());
        edits_.push_back(e);
        y += kRowPitch;
    }
}

void TInputForm::buildRightColumn() {
    const ExchangeQuote quotes[] = {ExchangeQuote::LiveCattle, ExchangeQuote::FeederCattle,
                                    ExchangeQuote::CanadianDollar};
    // The links stand at y = 44, 61 and 78; the last ends at 94, above the Run button at 100.
    for (int i = 0; i < 3; ++i) {
        auto* link = new ExchangeLink(quotes[i], prompts_, this);
        link->setGeometry(kCostCaptionX, kTop + i * 17, WindowWidth - kCostCaptionX - 4, 16);
        links_[static_cast<std::size_t>(i)] = link;
    }
    BitBtnRun = new QPushButton(QStringLiteral("Run Simulation"), this);
    BitBtnRun->setGeometry(kCostCaptionX, 100, 118, 36);
    Bold(BitBtnRun);
    SetTextColour(BitBtnRun, colour::Green());
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in an
    // edit could then start a run.
    BitBtnRun->setAutoDefault(false);
    BitBtnClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("&Close"), this);
    // Spans both cost columns with the gap between them: 2 * 50 + 10 = 110 pixels, from 688 to
    // 798.
    BitBtnClose->setGeometry(kBkgCostX, 104, 2 * kCostWidth + 10, 28);
    BitBtnClose->setToolTip(QStringLiteral("Close the current form"));

    auto* other = Caption(this, QStringLiteral("Other Costs:"),
                          QRect(kCostCaptionX, 146, kCostCaptionWidth, 16));
    Bold(other, 0, true);
    // The texts are read back from the labels, so the spoken names built from them below match
    // what is on the screen. Index 0 is the background stage and index 1 the finishing stage.
    const QString stages[] = {Caption(this, QStringLiteral("Background:"),
                                      QRect(kBkgCostX - 8, 164, 64, 16), Qt::AlignCenter)
                                  ->text(),
                              Caption(this, QStringLiteral("Finishing:"),
                                      QRect(kFinishCostX - 4, 164, 58, 16), Qt::AlignCenter)
                                  ->text()};

    int y = 182;
    const QString select = Caption(this, QStringLiteral("Select Ration"),
                                   QRect(kCostCaptionX, y, kCostCaptionWidth, kEditHeight))
                               ->text();
    // The ration is stored as the text "1" to "4" within its stage; colourRationStage turns it
    // into a column of the ration table.
    const QStringList rations = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4")};
    bkgRation_ = new BoundComboBox(binding_, "BkgRat", rations, this);
    finishRation_ = new BoundComboBox(binding_, "FinishRat", rations, this);
    bkgRation_->setGeometry(kBkgCostX, y - 1, kCostWidth, kEditHeight + 2);
    finishRation_->setGeometry(kFinishCostX, y - 1, kCostWidth, kEditHeight + 2);
    for (BoundComboBox* box : {bkgRation_, finishRation_}) {
        Bold(box);
        SetTextColour(box, colour::Green());
        box->setAccessibleName(SpokenName({select, stages[box == bkgRation_ ? 0 : 1]}));
    }
    y += kRowPitch + 1;
    // Each caption serves two edits, the background field first and the finishing field second.
    const std::pair<const char*, std::pair<const char*, const char*>> costs[] = {
        {"Yardage ($/hd/day)", {"BkgYardage", "FinishYardage"}},
        {"Bedding ($/hd)", {"BkgBedding", "FinishBedding"}},
        {"Medical ($/hd)", {"BkgMedical", "FinishMedical"}},
        {"Grain  Processing ($/T)", {"BkgProcessing", "FinishProcessing"}},
    };
    for (const auto& [caption, fields] : costs) {
        Caption(this, QString::fromLatin1(caption),
                QRect(kCostCaptionX, y, kCostCaptionWidth, kEditHeight));
        // Pairs each field with the column and stage heading it stands under, so that position and
        // spoken name cannot drift apart.
        for (const auto& [field, x, stage] : {std::tuple{fields.first, kBkgCostX, stages[0]},
                                              std::tuple{fields.second, kFinishCostX, stages[1]}}) {
            auto* e = new BoundLineEdit(binding_, field, this);
            e->setGeometry(x, y, kCostWidth, kEditHeight);
            e->setAccessibleName(SpokenName({QString::fromLatin1(caption), stage}));
            edits_.push_back(e);
        }
        y += kRowPitch;
    }
    y += 6;
    auto* pasture =
        Caption(this, QStringLiteral("Pasture: "), QRect(kCostCaptionX, y, kCostCaptionWidth, 16));
    Bold(pasture);
    y += 18;
    // Pasture has one value per cost, so its edits use just the first of the two cost columns.
    const std::pair<const char*, const char*> pastureCosts[] = {
        {"Rent ($/hd/mo)", "PastureRent"},
        {"Freight ($/hd)", "PastureFreight"},
        {"Medical ($/hd)", "PastureMedical"},
    };
    for (const auto& [caption, field] : pastureCosts) {
        Caption(this, QString::fromLatin1(caption),
                QRect(kCostCaptionX, y, kCostCaptionWidth, kEditHeight));
        // "Medical ($/hd)" also occurs among the costs above, so the spoken name starts with the
        // pasture heading.
        auto* e = new BoundLineEdit(binding_, field, this);
        e->setGeometry(kBkgCostX, y, kCostWidth, kEditHeight);
        e->setAccessibleName(SpokenName({pasture->text(), QString::fromLatin1(caption)}));
        edits_.push_back(e);
        y += kRowPitch;
    }
}

// Shows the ration table beside the scenario's input. The cells are labels tied to rationBinding_,
// so they show the ration record but cannot be typed into. The columns are eight rations, four for
// each stage, and the rows are ingredients.
void TInputForm::buildRationPanel() {
    auto* panel = new QWidget(this);
    panel->setGeometry(kMiddle.groupX, 414, WindowWidth - kMiddle.groupX - 6, 222);
    SetBackgroundColour(panel, colour::MoneyGreen());

    auto* heading =
        Caption(panel, QStringLiteral("Ration Table (reference only)"), QRect(6, 3, 260, 16));
    Bold(heading);
    SetTextColour(heading, colour::Navy());
    auto* note = Caption(
        panel, QStringLiteral("To add or change rations, click \"Ration Table\" on Main Page"),
        QRect(6, 19, panel->width() - 12, 15));
    SetTextColour(note, colour::Fuchsia());

    constexpr int nameX = 6, nameWidth = 140, priceX = 148, priceWidth = 56, dmX = 206,
                  dmWidth = 38, rationX = 246, rationPitch = 32, rationWidth = 31;
    constexpr int bandTop = 38, headTop = 54, rowTop = 70, rowPitch = 16;
    // Rations count from 0, and from the fifth on they move four pixels to the right to set the
    // stages apart: ration 3 stands at 246 + 96 = 342, ration 4 at 246 + 128 + 4 = 378.
    auto rationLeft = [&](int r) { return rationX + r * rationPitch + (r >= 4 ? 4 : 0); };

    auto* bkgBand =
        Caption(panel, QStringLiteral("Background (%)"),
                QRect(rationLeft(0), bandTop, 4 * rationPitch - 1, 15), Qt::AlignCenter);
    auto* finishBand =
        Caption(panel, QStringLiteral("Finishing (%)"),
                QRect(rationLeft(4), bandTop, 4 * rationPitch - 1, 15), Qt::AlignCenter);
    for (QLabel* band : {bkgBand, finishBand}) {
        Bold(band);
        SetTextColour(band, colour::Navy());
    }
    Caption(panel, QStringLiteral("Price ($/T)"), QRect(priceX, headTop, priceWidth, 15),
            Qt::AlignCenter);
    Caption(panel, QStringLiteral("% DM"), QRect(dmX, headTop, dmWidth, 15), Qt::AlignCenter);
    for (int r = 0; r < kRationCount; ++r) {
        // The heading counts within the stage: rations 0 to 3 show 1 to 4, and so do rations 4 to
        // 7.
        auto* head = Caption(panel, QString::number(r % 4 + 1),
                             QRect(rationLeft(r), headTop, rationWidth, 15), Qt::AlignCenter);
        Bold(head);
    }

    // Makes one table cell for a field of the ration record. Ingredients count from 1, so the
    // first row stands at y = 70 and the second at 86. Cells are one pixel lower than the row
    // pitch, which lets the panel show through as a grid line.
    auto cell = [&](int field, int x, int width, int ingredient, int alignment) {
        auto* label = new BoundLabel(
            rationBinding_, RationFieldDefs()[static_cast<std::size_t>(field)].name, panel);
        label->setGeometry(x, rowTop + (ingredient - 1) * rowPitch, width, rowPitch - 1);
        label->setAlignment(Qt::Alignment(alignment) | Qt::AlignVCenter);
        label->setIndent(2);
        SetBackgroundColour(label, colour::Window());
        return label;
    };
    for (int n = 1; n <= kIngredientCount; ++n) {
        cell(IngredientNameField(n), nameX, nameWidth, n, Qt::AlignLeft);
        BoundLabel* price = cell(IngredientPriceField(n), priceX, priceWidth, n, Qt::AlignRight);
        if (n == 1)
            SetBackgroundColour(price, colour::ScrollBar());
        cell(IngredientDMField(n), dmX, dmWidth, n, Qt::AlignRight);
        for (int r = 0; r < kRationCount; ++r) {
            // Kept so that colourRationStage can repaint a whole ration. The ingredient is stored
            // from 0 here although its number starts at 1; rationCell() makes the same shift.
            rationCells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(n - 1)] =
                cell(RationFieldIndex(r, n), rationLeft(r), rationWidth, n, Qt::AlignRight);
        }
    }
}

// Sets the order in which Tab walks the controls, which differs from the order they were made in:
// the ends come before the death losses, and the finishing ration and its costs come after the
// pasture costs. Each name has to be a field that a builder has given an edit, as edit() returns
// null for others and that null would end up in the chain.
void TInputForm::buildTabOrder() {
    tabOrder_.clear();
    // The derived end dates and weights follow the days and gains they come from.
    for (const char* field :
         {"SNum",          "Description", "InDate",       "InWt",        "InPrice",
          "DOFBkg",        "DOFPasture",  "DOFFinish",    "DMBkg",       "DMFinish",
          "ADGBkg",        "ADGPasture",  "ADGFinish",    "OutDateBkg",  "OutDatePasture",
          "OutDateFinish", "OutWtBkg",    "OutWtPasture", "OutWtFinish", "DLBkg",
          "DLPasture",     "DLFinish",    "BPriceH",      "BPriceM",     "BPriceL"})
        tabOrder_.push_back(edit(field));
    // The two choices are separate stops, so the buttons are listed rather than the group around
    // them.
    tabOrder_.push_back(priceMode_->choiceButton(0));
    tabOrder_.push_back(priceMode_->choiceButton(1));
    for (const char* field :
         {"FPriceH", "FPriceM", "FPriceL", "BasisH", "BasisM", "BasisL", "CurrencyH", "CurrencyM",
          "CurrencyL", "CPriceH", "CPriceM", "CPriceL", "InterestRate", "Equity"})
        tabOrder_.push_back(edit(field));
    tabOrder_.push_back(bkgRation_);
    for (const char* field : {"BkgYardage", "BkgBedding", "BkgMedical", "BkgProcessing",
                              "PastureRent", "PastureFreight", "PastureMedical"})
        tabOrder_.push_back(edit(field));
    tabOrder_.push_back(finishRation_);
    for (const char* field :
         {"FinishYardage", "FinishBedding", "FinishMedical", "FinishProcessing"})
        tabOrder_.push_back(edit(field));
    tabOrder_.push_back(BitBtnClose);
    tabOrder_.push_back(BitBtn4);
    // After the fields and the buttons that have always been there: the run and the links.
    tabOrder_.push_back(BitBtnRun);
    for (ExchangeLink* link : links_)
        tabOrder_.push_back(link);
    // Links neighbours from front to back, as setTabOrder moves its second widget behind the
    // first; linking the pairs in another order would pull the chain apart.
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

// Searches the edits by the name of their record field and gives null when there is none. The
// methods of this class that name a field in the code use the result without a test, so a field
// renamed in a builder has to be renamed there too.
BoundLineEdit* TInputForm::edit(const std::string& fieldName) const {
    for (BoundLineEdit* e : edits_) {
        if (e->fieldName() == fieldName)
            return e;
    }
    return nullptr;
}

BoundLineEdit* TInputForm::edit(scenario::Field field) const {
    // Field numbers index the table of definitions directly, so the enumeration and that table
    // must keep the same order.
    return edit(ScenarioFieldDefs()[static_cast<std::size_t>(field)].name);
}

BoundLabel* TInputForm::rationCell(int ration, int ingredient) const {
    // Rations count from 0 and ingredients from 1; at() throws for a number outside the table
    // instead of reading past it.
    return rationCells_.at(static_cast<std::size_t>(ration))
        .at(static_cast<std::size_t>(ingredient - 1));
}

void TInputForm::setExchangeHost(const QString& host) {
    for (ExchangeLink* link : links_)
        link->setHost(host);
}

void TInputForm::setSeedSource(std::function<std::optional<std::uint32_t>()> source) {
    // Kept as a function and called in done(), so a seed choice changed while the window is open
    // counts for the next run.
    seedSource_ = std::move(source);
}

// Brings the finished controls into their first state. An empty price mode is passed over, because
// RadioGroupPriceChange would take it for the Canadian price and disable the futures edits.
void TInputForm::FormCreate() {
    setWindowTitle(QStringLiteral("InputForm"));
    // The engine shows its progress here (lent to it for every run); the bar starts full.
    StatusBar1->setProgressValue(100);
    // A record that already has a price mode shows it applied from the start.
    if (!priceMode_->value().isEmpty())
        RadioGroupPriceChange(priceMode_->value());
    DeriveEnds();
}

// Colours the chosen ration of each stage from the values in the record. It runs when the window
// is shown and each time it becomes active.
void TInputForm::FormActivate() {
    const RecordSet& scenarios = binding_.table();
    auto chosen = [&](const char* field) {
        const int index = scenarios.findField(field);
        // An unknown field or an empty table gives an empty text, which marks no ration.
        return index < 0 || scenarios.recordCount() == 0
                   ? QString()
                   : QString::fromStdString(scenarios.field(index).asString());
    };
    colourRationStage(false, chosen("BkgRat"));
    colourRationStage(true, chosen("FinishRat"));
}

// Repaints the four rations of one stage, the chosen one in green with white text and the others
// in the stage's own colour. Every cell is painted each time, so the mark of the former choice
// goes without having to be remembered.
void TInputForm::colourRationStage(bool finishing, const QString& chosen) {
    const int first = finishing ? 4 : 0;
    const QColor rest = finishing ? colour::Tooltip() : colour::Highlight();
    // Only the numbers 1 to 4 name a ration of the stage; any other text marks none.
    bool ok = false;
    const int number = chosen.trimmed().toInt(&ok);
    // For the finishing stage "2" gives 4 + 2 - 1 = 5, the second finishing column. The -1 equals
    // no ration, so an empty text or "7" leaves all four in the plain colour.
    const int green = ok && number >= 1 && number <= 4 ? first + number - 1 : -1;
    for (int r = first; r < first + 4; ++r) {
        for (BoundLabel* cell : rationCells_[static_cast<std::size_t>(r)]) {
            SetBackgroundColour(cell, r == green ? colour::Green() : rest);
            SetTextColour(cell, r == green ? QColor(Qt::white) : QColor(Qt::black));
        }
    }
}

void TInputForm::ComboBkgRatChange(const QString& text) {
    colourRationStage(false, text);
}

void TInputForm::ComboFinishRatChange(const QString& text) {
    colourRationStage(true, text);
}

// Enables the edits that belong to the chosen price and greys the others: futures, currency and
// basis for "1", the Canadian prices for any other text. The values in the disabled edits are left
// as they are.
void TInputForm::RadioGroupPriceChange(const QString& mode) {
    const bool futures = mode == QStringLiteral("1");
    auto apply = [](BoundLineEdit* e, bool enabled, const QColor& colourWhenEnabled) {
        e->setEnabled(enabled);
        // A disabled edit gets the colour of the window's surface; enabling it has to restore the
        // colour it was built with.
        SetBackgroundColour(e, enabled ? colourWhenEnabled : colour::ButtonFace());
    };
    for (const char* field :
         {"FPriceH", "FPriceM", "FPriceL", "CurrencyH", "CurrencyM", "CurrencyL"})
        apply(edit(field), futures, colour::Highlight());
    for (const char* field : {"BasisH", "BasisM", "BasisL"})
        apply(edit(field), futures, colour::Window());
    for (const char* field : {"CPriceH", "CPriceM", "CPriceL"})
        apply(edit(field), !futures, colour::Window());
}

// Calculates end dates and weights for the three stages from what the edits show, not from the
// record, because a value being typed reaches the record later. It runs for each key typed in a
// weight, days or gain field, so it has to cope with half-typed text.
void TInputForm::DeriveEnds() {
    const RecordSet& scenarios = binding_.table();
    // Without a record there is nothing to calculate for.
    if (scenarios.recordCount() == 0)
        return;
    auto shown = [this](const char* field) { return edit(field)->text().toStdString(); };
    StageInputs inputs;
    inputs.inDate = shown("InDate");
    inputs.inWt = shown("InWt");
    inputs.dofBkg = shown("DOFBkg");
    inputs.dofPasture = shown("DOFPasture");
    inputs.dofFinish = shown("DOFFinish");
    inputs.adgBkg = shown("ADGBkg");
    inputs.adgPasture = shown("ADGPasture");
    inputs.adgFinish = shown("ADGFinish");
    StageEnds ends;
    try {
        // The record table's format settings are passed along, so text is read in the same form
        // the edits show it in.
        ends = DeriveStageEnds(inputs, scenarios.formatSettings());
    } catch (const ConversionError&) {
        // A purchase date being typed: the end fields wait until it is a date.
        return;
    }
    // A missing result leaves the field as it was, while an empty text clears it. Clearing is not
    // noted for the screen reader, as there would be no value to say.
    auto put = [this](const char* field, const std::optional<std::string>& text) {
        if (!text)
            return;
        BoundLineEdit* end = edit(field);
        const QString value = QString::fromStdString(*text);
        // Compared before the new text is set, since afterwards the two would be equal. The entry
        // is keyed by the edit, so a field that changes with each key typed is spoken once, with
        // its last value.
        if (end->text() != value && !value.isEmpty())
            changedEnds_[end] = end->accessibleName() + QLatin1Char(' ') + value;
        end->setProgramText(value);
    };
    put("OutDateBkg", ends.outDateBkg);
    put("OutDatePasture", ends.outDatePasture);
    put("OutDateFinish", ends.outDateFinish);
    put("OutWtBkg", ends.outWtBkg);
    put("OutWtPasture", ends.outWtPasture);
    put("OutWtFinish", ends.outWtFinish);
}

// Speaks the end fields changed since the last announcement, as one sentence joined by commas.
// DeriveEnds gathers them, and this is called when an input field is left, so the reader is not
// interrupted at each key.
void TInputForm::announceChangedEnds() {
    if (changedEnds_.empty())
        return;
    QStringList said;
    for (const auto& [end, text] : changedEnds_)
        said << text;
    // The texts are already copied into `said`, which the timer's function holds by value, so the
    // list can start afresh for the next field.
    changedEnds_.clear();
    // After the focus has moved on: the reader first reads the field arrived at, then this.
    QTimer::singleShot(0, this, [said] { AnnounceAtFocus(said.join(QStringLiteral(", "))); });
}

void TInputForm::showEvent(QShowEvent* event) {
    // The same window can be shown again after it was closed without a run; without this reset the
    // next Run would be skipped.
    skipRun_ = false;
    QDialog::showEvent(event);
    FormActivate();
    // Drops the changes that came from loading the record, so that the first field left does not
    // announce values the user has not touched.
    changedEnds_.clear();
    // A screen reader names the window by its scenario, and reads its purpose instead of every
    // caption in it; the caption stays the program's own "InputForm".
    const RecordSet& scenarios = binding_.table();
    if (scenarios.recordCount() > 0) {
        const QString number = QString::number(scenarios.recNo());
        const QString description =
            QString::fromStdString(scenarios.field(scenario::Description).asString()).trimmed();
        // Scenario 3 described as "Heifers" is named "Scenario 3, Heifers input". With no
        // description, or with "Scenario 3" as its description, the name is just "Scenario 3
        // input" and the number is not said twice.
        setAccessibleName(
            QStringLiteral("Scenario %1%2 input")
                .arg(number,
                     description.isEmpty() || description == QStringLiteral("Scenario ") + number
                         ? QString()
                         : QStringLiteral(", ") + description));
        setAccessibleDescription(
            QStringLiteral("Enter input data for scenario %1. End dates and end weights follow the "
                           "days on feed and the gains. Escape closes the window without a run.")
                .arg(number));
    }
    if (BoundLineEdit* description = edit(scenario::Description))
        description->setFocus(Qt::TabFocusReason);
}

void TInputForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the first
    // calls for new colours.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TInputForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // No layout manages this window, so the bar is put along the bottom edge by hand at each
    // change of size. The constructor calls resize() before the bar exists, but a hidden widget
    // gets its resize event only when it is shown.
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
}

void TInputForm::keyPressEvent(QKeyEvent* event) {
    // Escape leaves the window the way "&Close" does, without a run.
    if (event->key() == Qt::Key_Escape) {
        // The dialog's own handling of Escape would call done() with skipRun_ still false, and so
        // start a run.
        BitBtnCloseClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Nothing is started here: close() leads through the dialog's reject() to done(), which runs the
// simulation because skipRun_ is false. The close button of the title bar takes the same way.
void TInputForm::BitBtnRunClick() {
    close();
}

void TInputForm::BitBtnCloseClick() {
    // Set before close(), because done() is called from within it and reads the flag there.
    skipRun_ = true;
    close();
}

void TInputForm::BitBtn4Click() {
    OpenUserGuide(prompts_);
}

// The one way out of the window, whichever button or key was used. Returning without calling the
// base method keeps the window open. Since close() arrives here as a rejection, the result code
// does not tell whether a run took place; simulationCompleted does.
void TInputForm::done(int result) {
    // What is being typed goes into the record first; a text that does not convert keeps the
    // window open with its message.
    if (!binding_.updateRecord()) {
        // The window stays open, so a Close that failed is forgotten; otherwise a later Run would
        // leave without simulating.
        skipRun_ = false;
        return;
    }
    if (!skipRun_) {
        // Without a seed source, options.seed keeps the value SimulationOptions starts with.
        SimulationOptions options;
        options.iterations = ComboIterations->currentText().toInt();
        if (seedSource_)
            options.seed = seedSource_();
        // A run that reports false leaves the window open with its input, ready to be corrected or
        // run again.
        if (!RunSimulation(workspace_, prompts_, *StatusBar1, options))
            return;
        // Closed first, so that the window it returns to does not cover the analysis window
        // the completed run brings to the front.
        QDialog::done(result);
        emit simulationCompleted(workspace_.analysis().currentColumn);
        return;
    }
    // Reached after Close or Escape: the edits have been stored in the record all the same, only
    // the run is left out.
    QDialog::done(result);
}

} // namespace korva
