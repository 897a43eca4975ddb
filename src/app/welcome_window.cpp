/*
 * Lays out a fixed-size greeting by absolute coordinates on one panel and decides which clicks end
 * it. The constructor sets the form's font before it calls buildPanel(), which derives the fonts
 * of the texts from it. Start, a press on the frame and a press on the bare panel all end in
 * accept(), so they give the caller the same result; the tick box is read separately through
 * dontShowAgain(). The two links run their handlers and leave the window open.
 */
#include "app/welcome_window.h"

#include "app/desktop/pictures.h"
#include "app/desktop/user_guide.h"
#include "app/parts/accessible_names.h"
#include "app/parts/link_label.h"
#include "korva_version.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace korva {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kSkyBlue(166, 202, 240);

QFont MakeFont(const QFont& base, int points, bool bold) {
    QFont f = base;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Labels and check boxes usually paint their text with WindowText and push buttons with
// ButtonText; setting all these roles lets one helper serve every kind of control here.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

enum class Fit { Stretched, Natural, Proportional };

// The label belongs to `panel`, which deletes it. Natural uses only the top left corner of
// `geometry` and takes its size from the picture, so a caller may pass 0 x 0.
QLabel* AddPicture(QWidget* panel, const char* name, const QRect& geometry, Fit fit) {
    auto* label = new QLabel(panel);
    const QPixmap pixmap = ProgramPicture(name);
    switch (fit) {
    case Fit::Stretched:
        label->setPixmap(pixmap);
        // The label scales the picture to its own size, whatever the proportions.
        label->setScaledContents(true);
        label->setGeometry(geometry);
        break;
    case Fit::Natural:
        label->setPixmap(pixmap);
        label->setGeometry(QRect(geometry.topLeft(), pixmap.size()));
        break;
    case Fit::Proportional:
        // A logo keeps its proportions, centred in its place.
        label->setPixmap(
            pixmap.scaled(geometry.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The scaled picture may be smaller than its place: one of 200 x 100 becomes 70 x 35 in a
        // place of 121 x 35, and centring shares out the 51 spare pixels.
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(geometry);
        break;
    }
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QLabel* AddText(QWidget* panel, const QString& text, const QPoint& at, const QFont& font,
                const QColor& colour) {
    auto* label = new QLabel(text, panel);
    label->setFont(font);
    SetTextColour(label, colour);
    label->move(at);
    // Comes after setFont(), since the size is worked out from the font in use.
    label->adjustSize();
    return label;
}

} // namespace

TWelcomeForm::TWelcomeForm(UserPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), prompts_(prompts) {
    setObjectName(QStringLiteral("WelcomeForm"));
    setModal(true);
    setFixedSize(792, 623);
    QFont baseFont = font();
    // The families are tried in order, so a desktop without the first falls back to the next.
    baseFont.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    baseFont.setStyleHint(QFont::SansSerif);
    setFont(baseFont);
    // The frame around the panel shows the system's caption colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
    setPalette(pal);
    setAutoFillBackground(true);
    buildPanel();
    NameControlsFromCaptions(this);
}

void TWelcomeForm::buildPanel() {
    Panel1_ = new QWidget(this);
    Panel1_->setObjectName(QStringLiteral("Panel1"));
    // Inside the 792 x 623 form this leaves a frame 16 pixels wide at the left and top, 15 at the
    // right and 14 at the bottom. Changing either size changes the frame.
    Panel1_->setGeometry(16, 16, 761, 593);
    QPalette panelPalette = Panel1_->palette();
    panelPalette.setColor(QPalette::Window, kSkyBlue);
    Panel1_->setPalette(panelPalette);
    Panel1_->setAutoFillBackground(true);
    // A plain widget ignores presses, which would then pass to the form's mousePressEvent() and
    // close the window even from a label. The filter sees them first.
    Panel1_->installEventFilter(this);

    const QFont base = font();
    AddPicture(Panel1_, picture::ProgramLogo, QRect(24, 32, 256, 130), Fit::Stretched);

    auto* description = new QLabel(
        QStringLiteral("KORVA - Korvalis is designed for Feedlot operators and investors who want "
                       "to evaluate the risks and opportunities of feedlot cattle investment."),
        Panel1_);
    description->setWordWrap(true);
    description->setFont(MakeFont(base, 12, true));
    SetTextColour(description, kNavy);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setGeometry(320, 58, 408, 80);

    LabelUserGuide_ = new LinkLabel(QStringLiteral("User Guide"), Panel1_);
    LabelUserGuide_->setFont([&] {
        QFont f = MakeFont(base, 14, true);
        f.setUnderline(true);
        return f;
    }());
    LabelUserGuide_->move(104, 216);
    LabelUserGuide_->adjustSize();
    connect(LabelUserGuide_, &LinkLabel::clicked, this, &TWelcomeForm::LabelUserGuideClick);

    BitBtnStart_ = new QPushButton(PictureIcon(picture::Start), QStringLiteral("Start"), Panel1_);
    QFont startFont = MakeFont(base, 16, true);
    startFont.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"),
                           QStringLiteral("DejaVu Sans")});
    startFont.setStyleHint(QFont::Cursive);
    BitBtnStart_->setFont(startFont);
    BitBtnStart_->setIconSize(QSize(22, 22));
    SetTextColour(BitBtnStart_, QColor(0, 128, 0));
    BitBtnStart_->setGeometry(386, 232, 105, 41);
    // Enter presses Start even while the tick box has the focus.
    BitBtnStart_->setDefault(true);
    connect(BitBtnStart_, &QPushButton::clicked, this, &TWelcomeForm::BitBtnStartClick);

    LabelContact_ = new LinkLabel(QStringLiteral("Contact Us"), Panel1_);
    // Borrows the finished font of the other link, which must therefore be created first.
    LabelContact_->setFont(LabelUserGuide_->font());
    LabelContact_->move(104, 256);
    LabelContact_->adjustSize();
    connect(LabelContact_, &LinkLabel::clicked, this, &TWelcomeForm::LabelContactClick);

    AddText(Panel1_, QStringLiteral("KORVA version " KORVA_VERSION_TEXT), QPoint(376, 280),
            MakeFont(base, 10, true), Qt::red);

    CheckBoxDontShow_ = new QCheckBox(QStringLiteral("Don't show this screen again"), Panel1_);
    CheckBoxDontShow_->setFont(MakeFont(base, 10, false));
    SetTextColour(CheckBoxDontShow_, kNavy);
    // 201 x 17, widened when the font needs more room so the text is never cut.
    const QSize boxHint = CheckBoxDontShow_->sizeHint();
    // Width and height are widened independently: a hint of 230 x 15 gives a box of 230 x 17.
    CheckBoxDontShow_->setGeometry(80, 312, std::max(201, boxHint.width()),
                                   std::max(17, boxHint.height()));

    AddPicture(Panel1_, picture::WelcomePicture, QRect(544, 328, 0, 0), Fit::Natural);

    QFont brandFont = MakeFont(base, 30, true);
    brandFont.setFamilies({QStringLiteral("Brush Script MT"), QStringLiteral("URW Chancery L"),
                           QStringLiteral("Z003"), QStringLiteral("Liberation Serif")});
    brandFont.setStyleHint(QFont::Cursive);
    brandFont.setItalic(true);
    AddText(Panel1_, QStringLiteral("Verdanta"), QPoint(96, 376), brandFont, kNavy);

    AddPicture(Panel1_, picture::WelcomeStrip, QRect(0, 464, 761, 11), Fit::Stretched);
    AddPicture(Panel1_, picture::ProgrammeLogo, QRect(30, 518, 147, 35), Fit::Stretched);
    AddPicture(Panel1_, picture::MakerLogo, QRect(616, 518, 121, 35), Fit::Proportional);

    auto* note = new QLabel(QStringLiteral("Developed with the support of the Verdanta\n"
                                           "Livestock Risk Management Initiative"),
                            Panel1_);
    note->setObjectName(QStringLiteral("MemoFunding"));
    note->setFont(MakeFont(base, 10, true));
    SetTextColour(note, QColor(255, 0, 255));
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    note->setFocusPolicy(Qt::NoFocus);
    note->setGeometry(216, 520, 361, 41);

    // Each call puts its second control right after its first, so the chain is built from the
    // front: Start, tick box, user guide, contact. Without it Tab would follow the order of
    // creation, which begins with the user guide.
    setTabOrder(BitBtnStart_, CheckBoxDontShow_);
    setTabOrder(CheckBoxDontShow_, LabelUserGuide_);
    setTabOrder(LabelUserGuide_, LabelContact_);
}

bool TWelcomeForm::dontShowAgain() const {
    return CheckBoxDontShow_->isChecked();
}

void TWelcomeForm::BitBtnStartClick() {
    accept();
}

void TWelcomeForm::LabelUserGuideClick() {
    OpenUserGuide(prompts_);
}

void TWelcomeForm::LabelContactClick() {
    ShowContactInformation(prompts_);
}

void TWelcomeForm::showEvent(QShowEvent* event) {
    // Centred on the desktop (the screen it opens on) at every showing.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Both centres are measured the same way: an area of 1920 x 1040 at 0,0 has its centre at
        // 959,519 and the form at 395,311, so the form moves to 564,208.
        move(area.center() - rect().center());
    }
    // Set at each showing, because the focus may have been left on another control the last time.
    BitBtnStart_->setFocus();
    QDialog::showEvent(event);
}

// A press on the frame around the panel closes the window.
void TWelcomeForm::mousePressEvent(QMouseEvent* event) {
    // Marks the event as handled so that it goes no further; the call below it is the dialog's own
    // accept(), which closes the window.
    event->accept();
    accept();
}

// A press on the panel's background closes the window. Presses that a picture or a text on the
// panel did not take reach the panel too; they close nothing, and they stop here so that they do
// not go on to the frame either.
bool TWelcomeForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1_ && event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the panel, as childAt() expects, because the event was sent
        // to the panel.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (Panel1_->childAt(at) == nullptr)
            accept();
        // Returned for a press on a child as well, which is what keeps it from the frame's
        // handler.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korva
