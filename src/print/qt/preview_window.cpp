/*
 * Builds the preview dialog and keeps its picture in step with the page number and the zoom. A
 * recorded page is replayed onto image_, which is then copied to the label on the scrolled sheet.
 * The page buttons write a number into the page box and PgNumbExit takes it from there, while a
 * zoom change resizes image_ and sets the print object's scale before the page is replayed. The
 * page box, currentPage_ and that scale are shared by nearly all steps, so SetPrintObject has to
 * be called before the window is shown. Printing and saving borrow the print object at scale 1 and
 * then give the zoom back.
 */
#include "print/qt/preview_window.h"

#include "print/print_object.h"
#include "print/print_strings.h"
#include "print/qt/qt_print_platform.h"
#include "print/qt/readable_page.h"
#include "print/qt/spoken_note.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <limits>

namespace korva {

namespace {

constexpr int kToolBarHeight = 28;
constexpr int kImageTop = 10;
// What the sheet has beyond the page in width and height, in pixels; a third of it is the page's
// first left offset.
constexpr int kScrollMargin = 30;
// The order is tied to itemScale, which knows an item only by its index: first the entries of
// kZoomScales, then those of kLargerZoomScales, then the two fitted items.
const char* const kZoomLabels[] = {"60 %",  "70 %",  "80 %",  "90 %",  "100 %",     "125 %",
                                   "150 %", "200 %", "300 %", "400 %", "Fit width", "Fit page"};
// The page's room in the window: the margins around it in the scroll area.
constexpr int kFitMargin = 2 * kImageTop;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TPreviewForm::TPreviewForm(QtPrintPlatform& platform, QWidget* parent)
    : QDialog(parent), platform_(platform), image_(QSize(2000, 2000), kScreenPixelsPerInch) {
    setObjectName("PreviewForm");
    // Read while the image is new, before ZoomFactorChange alters its font resolution, so it stays
    // the value for 100 %.
    screenPpi_ = static_cast<int>(image_.fontPixelsPerInch());
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);
    setMinimumWidth(kMinimumWidth);
    setWindowTitle("Print Preview");
    buildControls();
}

TPreviewForm::~TPreviewForm() = default;

// Creates the controls from left to right, then the scroll area, then the connections. The key
// filters come last because they are installed on the children that exist at that moment.
void TPreviewForm::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar_ = new QWidget(this);
    toolBar_->setObjectName("ToolBar");
    toolBar_->setFixedHeight(kToolBarHeight);
    QPalette barPalette = toolBar_->palette();
    barPalette.setColor(QPalette::Window, toQColor(clMenu));
    toolBar_->setPalette(barPalette);
    toolBar_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(toolBar_);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(4);

    const auto pushButton = [this, bar](const char* name, const QString& text,
                                        QStyle::StandardPixmap icon) {
        auto* button = new QPushButton(style()->standardIcon(icon), text, toolBar_);
        button->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter pressed in another control could
        // otherwise trigger one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
        bar->addWidget(button);
        return button;
    };
    closeBtn_ = pushButton("CloseBtn", "&Close", QStyle::SP_DialogCloseButton);
    printBtn_ = pushButton("PrintBtn", "&Print", QStyle::SP_FileDialogDetailedView);
    // The desktop theme's printer icon when it has one; otherwise the icon given a line earlier
    // stays.
    printBtn_->setIcon(QIcon::fromTheme("document-print", printBtn_->icon()));
    saveBtn_ = pushButton("SaveBtn", "Save PDF", QStyle::SP_DialogSaveButton);
    saveBtn_->setToolTip("save every page into a PDF file");

    zoomLabel_ = new QLabel("ZOOM", toolBar_);
    zoomLabel_->setObjectName("ZoomLabel");
    zoomLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zoomLabel_->setMinimumWidth(44);
    bar->addWidget(zoomLabel_);
    zoomFactor_ = new QComboBox(toolBar_);
    zoomFactor_->setObjectName("ZoomFactor");
    for (const char* label : kZoomLabels) {
        zoomFactor_->addItem(label);
    }
    bar->addWidget(zoomFactor_);

    const auto toolButton = [this, bar](const char* name, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(toolBar_);
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        bar->addWidget(button);
        return button;
    };
    firstPage_ = toolButton("FirstPage", QStyle::SP_MediaSkipBackward);
    prevPage_ = toolButton("PrevPage", QStyle::SP_MediaSeekBackward);
    firstPage_->setAccessibleName("First page");
    prevPage_->setAccessibleName("Previous page");
    zoomFactor_->setAccessibleName("Zoom");
    pgNumb_ = new QLineEdit("1", toolBar_);
    pgNumb_->setAccessibleName("Page number");
    pgNumb_->setObjectName("PgNumb");
    pgNumb_->setFixedWidth(35);
    pgNumb_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pgNumb_);
    nextPage_ = toolButton("NextPage", QStyle::SP_MediaSeekForward);
    lastPage_ = toolButton("LastPage", QStyle::SP_MediaSkipForward);
    nextPage_->setAccessibleName("Next page");
    lastPage_->setAccessibleName("Last page");
    // Enter presses a page button as Space does, as it does a push button.
    for (QToolButton* button : {firstPage_, prevPage_, nextPage_, lastPage_})
        button->installEventFilter(this);
    bar->addStretch(1);
    layout->addWidget(toolBar_);

    scrollArea_ = new ReadablePage(this);
    scrollArea_->setObjectName("ScrollBox");
    // FormResize sets the sheet's size itself; a resizable widget would have its size taken over
    // by the scroll area.
    scrollArea_->setWidgetResizable(false);
    QPalette areaPalette = scrollArea_->palette();
    areaPalette.setColor(QPalette::Window, toQColor(clAppWorkSpace));
    scrollArea_->setPalette(areaPalette);
    scrollArea_->setBackgroundRole(QPalette::Window);
    // Created without a parent: setWidget below hands the sheet to the scroll area, which then
    // owns it and the label in it.
    sheet_ = new QWidget;
    sheet_->setObjectName("Sheet");
    sheet_->setAutoFillBackground(false);
    displayPage_ = new QLabel(sheet_);
    displayPage_->setObjectName("DisplayPage");
    displayPage_->move(kScrollMargin / 3, kImageTop);
    scrollArea_->setWidget(sheet_);
    scrollArea_->setPicture(displayPage_);
    scrollArea_->viewport()->setAutoFillBackground(true);
    QPalette viewportPalette = scrollArea_->viewport()->palette();
    viewportPalette.setColor(QPalette::Window, toQColor(clAppWorkSpace));
    scrollArea_->viewport()->setPalette(viewportPalette);
    layout->addWidget(scrollArea_, 1);

    connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(printBtn_, &QPushButton::clicked, this, &TPreviewForm::PrintBtnClick);
    connect(saveBtn_, &QPushButton::clicked, this, &TPreviewForm::SaveBtnClick);
    // Connected only after the items were added, since the first addItem already changes the
    // current index. The index sent with the signal is dropped, as ZoomFactorChange reads the
    // current item itself.
    connect(zoomFactor_, &QComboBox::currentIndexChanged, this, [this] { ZoomFactorChange(); });
    connect(firstPage_, &QToolButton::clicked, this, &TPreviewForm::FirstPageClick);
    connect(prevPage_, &QToolButton::clicked, this, &TPreviewForm::PrevPageClick);
    connect(nextPage_, &QToolButton::clicked, this, &TPreviewForm::NextPageClick);
    connect(lastPage_, &QToolButton::clicked, this, &TPreviewForm::LastPageClick);

    // The window sees every key before the focused control.
    installEventFilter(this);
    // The search goes through all levels of children. Qt moves a filter that is already installed
    // instead of adding it twice, so the page buttons still pass each event here once.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void TPreviewForm::SetTexts(const PreviewTexts& texts) {
    setWindowTitle(qs(texts.caption));
    closeBtn_->setText(qs(texts.closeCaption));
    closeBtn_->setToolTip(qs(texts.closeHint));
    printBtn_->setText(qs(texts.printCaption));
    printBtn_->setToolTip(qs(texts.printHint));
    zoomLabel_->setText(qs(texts.zoomLabel));
    firstPage_->setToolTip(qs(texts.firstHint));
    prevPage_->setToolTip(qs(texts.previousHint));
    nextPage_->setToolTip(qs(texts.nextHint));
    // Kept without a page count, because FormShow appends the count to it each time the window is
    // shown.
    lastPageHint_ = qs(texts.lastHint);
    lastPage_->setToolTip(lastPageHint_);
}

// Gives 1 without a print object, so the page number still has a valid upper limit.
int TPreviewForm::pageCount() const {
    return printObject_ != nullptr ? printObject_->Document().PageCount : 1;
}

// The width at 100 %, whatever the zoom, with the fraction cut: 8.27 inches at 96 pixels per inch
// are 793.92, so 793. The document holds the paper's sides without regard to orientation, so
// landscape (1) takes the height as the width.
int TPreviewForm::GetWidth() {
    if (printObject_ == nullptr) {
        message("An error ocurred in the TPreviewForm.GetWidth function.");
        return 0;
    }
    const PrintDocumentContext& doc = printObject_->Document();
    const float inches = orientation_ == 1 ? doc.PaperHeightInches : doc.PaperWidthInches;
    return static_cast<int>(std::trunc(static_cast<double>(screenPpi_) * inches));
}

int TPreviewForm::GetHeight() {
    if (printObject_ == nullptr) {
        return 0;
    }
    const PrintDocumentContext& doc = printObject_->Document();
    const float inches = orientation_ == 1 ? doc.PaperWidthInches : doc.PaperHeightInches;
    return static_cast<int>(std::trunc(static_cast<double>(screenPpi_) * inches));
}

QWidget* TPreviewForm::pageWidget() const {
    return displayPage_;
}

void TPreviewForm::message(const QString& text) {
    platform_.prompts().showMessage(kPrintMessageTitle, text.toStdString());
}

// ---- Showing -------------------------------------------------------------------------------

void TPreviewForm::ShowModal() {
    setWindowState(windowState() | Qt::WindowMaximized);
    if (platform_.onPreviewShown) {
        // exec returns only when the window has closed, so the callback is queued first and runs
        // from the event loop inside exec.
        QTimer::singleShot(0, this, [this] { platform_.onPreviewShown(*this); });
    }
    exec();
}

void TPreviewForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TPreviewForm::FormShow() {
    if (printObject_ == nullptr) {
        return;
    }
    {
        // With the signal blocked, choosing the item does not redraw the page yet.
        // ZoomFactorChange is called explicitly below, once the page is back at 1, and so also
        // runs when the item was already the current one.
        const QSignalBlocker block(zoomFactor_);
        // The start zoom can only pick an item of kZoomScales; a higher number ends at the last of
        // these, never at a larger or fitted zoom.
        zoomFactor_->setCurrentIndex(
            std::clamp(startZoom_, 0, static_cast<int>(kZoomScales.size()) - 1));
    }
    currentPage_ = 1;
    pgNumb_->setText("1");
    lastPage_->setToolTip(lastPageHint_ + " (" + QString::number(pageCount()) + ")");
    ZoomFactorChange();
    updateButtons();
}

// Redraws the current page at the chosen zoom. The image size, the font resolution and the print
// object's scale must all be set before the page is replayed, or text and positions would be drawn
// for different zooms. A page of 816 by 1056 pixels at 80 % is 652.8 by 844.8, rounded to 653 by
// 845.
void TPreviewForm::ZoomFactorChange() {
    if (printObject_ == nullptr) {
        return;
    }
    const auto scale = static_cast<float>(zoomScale());
    displayPage_->hide();
    const QSizeF page = pageAtFullSize();
    const double width = page.width() * scale;
    const double height = page.height() * scale;
    image_.resize(
        QSize(static_cast<int>(std::nearbyint(width)), static_cast<int>(std::nearbyint(height))));
    // Text on the image grows and shrinks with the zoom; the print object divides it out again.
    // The resolution keeps its fraction: cut to a whole number it would shrink text more than
    // the positions (by 1.8 % at 60 %), and right-aligned text would end short of its place.
    image_.setFontPixelsPerInch(static_cast<double>(screenPpi_) * scale);
    printObject_->SetScale(scale);
    // Page 1 has no page before it, so it is shown directly.
    if (currentPage_ == 1) {
        // showPage gives its message before it throws again, so the exception can end here and the
        // label is made visible below.
        try {
            showPage();
        } catch (const std::exception&) {
            // reported by showPage
        }
    } else {
        // Through the page before, so that what that page leaves in force (font, colours, pen)
        // holds again when the page whose number stands in the box is shown.
        PrevPageClick();
        // With page 3 current and 3 in the box, the call above showed page 2 and this one returns
        // to page 3.
        NextPageClick();
    }
    updateButtons();
    displayPage_->show();
    FormResize();
}

// Keeps the fraction that GetWidth and GetHeight cut, so that a zoom is applied to the exact size
// and rounded only once. The callers make sure that printObject_ is set.
QSizeF TPreviewForm::pageAtFullSize() const {
    const PrintDocumentContext& doc = printObject_->Document();
    const bool landscape = orientation_ == 1;
    const double ppi = screenPpi_;
    return {ppi * (landscape ? doc.PaperHeightInches : doc.PaperWidthInches),
            ppi * (landscape ? doc.PaperWidthInches : doc.PaperHeightInches)};
}

// Applies to the two fitted items only. The tolerance absorbs float rounding and tiny differences:
// 0.752 against a drawn 0.75 is left alone, 0.76 asks for a redraw.
bool TPreviewForm::fittedPageOutOfDate() const {
    return zoomFactor_->currentIndex() >= kFitWidthItem && printObject_ != nullptr &&
           std::abs(zoomScale() - printObject_->GetScale()) > 0.005;
}

double TPreviewForm::zoomScale() const {
    return itemScale(zoomFactor_->currentIndex());
}

// Turns an item index into a factor. If kZoomScales holds five entries, item 7 is entry 2 of
// kLargerZoomScales. An empty selection (-1) counts as item 0. The fitted items use the viewport
// size as it is without scroll bars, so the result does not depend on whether bars are showing at
// the moment.
double TPreviewForm::itemScale(int item) const {
    item = std::clamp(item, 0, kFitPageItem);
    if (item < static_cast<int>(kZoomScales.size()))
        return kZoomScales[static_cast<std::size_t>(item)] / 100.0;
    if (item < kFitWidthItem)
        return kLargerZoomScales[static_cast<std::size_t>(item) - kZoomScales.size()] / 100.0;
    if (printObject_ == nullptr)
        return 1.0;
    const QSizeF page = pageAtFullSize();
    const double pageWidth = page.width();
    const double pageHeight = page.height();
    if (pageWidth <= 0.0 || pageHeight <= 0.0)
        return 1.0;
    // The room beside the vertical scroll bar, which a page fitted to the width still needs.
    const QSize room =
        scrollArea_->maximumViewportSize() -
        QSize(scrollArea_->verticalScrollBar()->sizeHint().width() + kFitMargin, kFitMargin);
    // A page of 816 by 1056 pixels in a room of 1224 by 792 gives 1.5 by width; to fit the whole
    // page, the smaller 792 / 1056 = 0.75 is taken.
    double scale = room.width() / pageWidth;
    if (item == kFitPageItem)
        scale = std::min(scale, room.height() / pageHeight);
    const double largest = kLargerZoomScales.back() / 100.0;
    // In a very small window the room can be zero or negative, and the lower limit keeps the image
    // from losing its size.
    return std::clamp(scale, 0.1, largest);
}

// Moves one fixed zoom up (+1) or down (-1). From a fixed item that is its neighbour in the list;
// from a fitted item the scale on screen decides.
void TPreviewForm::stepZoom(int direction) {
    const int item = zoomFactor_->currentIndex();
    int next = item + direction;
    if (item >= kFitWidthItem) {
        // The first fixed item beyond the fitted scale, in the direction asked.
        const double scale = zoomScale();
        // Stays -1 when no fixed zoom lies in that direction, and the zoom is then left as it is.
        next = -1;
        // Relies on the fixed items rising in scale. From a fitted 0.93, going up stops at the
        // first larger one, 1.0, while going down keeps overwriting the result until the last
        // smaller one, 0.9, remains.
        for (int i = 0; i < kFitWidthItem; ++i) {
            const double at = itemScale(i);
            // The small margin keeps a fixed zoom equal to the fitted scale from counting as a
            // step.
            if (direction > 0 && at > scale + 1e-9) {
                next = i;
                break;
            }
            if (direction < 0 && at < scale - 1e-9)
                next = i;
        }
    }
    // Stepping ends at the first and the last fixed item; the fitted items behind them are not
    // reached this way.
    if (next < 0 || next >= kFitWidthItem)
        return;
    zoomFactor_->setCurrentIndex(next); // ZoomFactorChange follows
}

// Replays currentPage_ onto a cleared image and puts it on the label; printObject_ must be set. If
// the replay throws, whatever was drawn so far is still shown, the user gets a message, and the
// exception goes on to the caller.
void TPreviewForm::showPage() {
    image_.clear(Qt::white);
    displayPage_->resize(image_.image().size());
    printObject_->SetTargetImage(&image_);
    try {
        const PrintDocumentContext& doc = printObject_->Document();
        printObject_->ReplayPage(doc.ActivePages ? doc.ActivePages->GetPage(currentPage_) : nullptr,
                                 currentPage_);
    } catch (const std::exception&) {
        displayPage_->setPixmap(QPixmap::fromImage(image_.image()));
        message("There was an error displaying the page.");
        throw;
    }
    // The label gets its own copy, so later drawing on image_ does not show until the pixmap is
    // set again.
    displayPage_->setPixmap(QPixmap::fromImage(image_.image()));
    describePage();
}

// Has to follow the replay, because the lines are read from image_.
void TPreviewForm::describePage() {
    // The page is a picture; a screen reader reads its words, in reading order, from the scroll
    // box that holds it (a Tab stop), named by the page's number.
    const QString page = QString("Page %1 of %2").arg(currentPage_).arg(pageCount());
    std::vector<ReadablePage::Line> lines;
    for (const QtImageCanvas::ReadingLine& line : image_.linesInReadingOrder())
        lines.push_back({line.top, line.height, QString::fromStdString(line.text)});
    scrollArea_->setReading(page, std::move(lines));
    // A page button that keeps the focus says where it went, after its hint.
    if (QWidget* focus = QApplication::focusWidget();
        focus == firstPage_ || focus == prevPage_ || focus == nextPage_ || focus == lastPage_)
        focus->setAccessibleDescription(focus->toolTip() + " - " + page);
}

void TPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// Fits the sheet around the page and places the page on it: centred when narrower than the
// viewport, else 5 pixels from the left. It also runs after each page or zoom change, since both
// can alter the layout.
void TPreviewForm::FormResize() {
    if (width() < kMinimumWidth) {
        resize(kMinimumWidth, height());
    }
    QScrollBar* vertical = scrollArea_->verticalScrollBar();
    QScrollBar* horizontal = scrollArea_->horizontalScrollBar();
    // Resizing the sheet can shorten the scroll range and move the bars, so their positions are
    // noted here and put back at the end, within the new range.
    const int top = vertical->value();
    const int left = horizontal->value();
    const QSize page = image_.image().size();
    sheet_->resize(page.width() + kScrollMargin, page.height() + kScrollMargin);
    // Read after the sheet was resized, as a scroll bar that comes or goes with it changes the
    // viewport's width.
    const int viewport = scrollArea_->viewport()->width();
    // A viewport of 1000 and a page of 816 pixels give (1000 - 816) / 2 = 92. The sheet is then
    // widened to the full 1000, so that the centred page lies within it.
    const int x = page.width() < viewport ? (viewport - page.width()) / 2 : 5;
    if (page.width() < viewport) {
        sheet_->resize(std::max(viewport, page.width() + kScrollMargin), sheet_->height());
    }
    displayPage_->move(x, kImageTop);
    vertical->setValue(top);
    horizontal->setValue(left);
    // A page fitted to the window follows the window's size.
    if (isVisible() && fittedPageOutOfDate())
        QTimer::singleShot(0, this, [this] {
            // Tested again because several resizes can queue several calls, and the first one may
            // already have brought the scale up to date. The delay also lets the current layout
            // finish before ZoomFactorChange, which itself ends in FormResize.
            if (fittedPageOutOfDate())
                ZoomFactorChange();
        });
}

// ---- Pages ---------------------------------------------------------------------------------

bool TPreviewForm::boxNumber(int& number, QString* error) const {
    const QString text = pgNumb_->text().trimmed();
    bool ok = false;
    // Read as 64 bits so that a number beyond the int range, such as 3000000000, meets the range
    // test before it is narrowed.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        // `error` is optional: callers that leave it out just do nothing on a bad number. `number`
        // is not touched on failure.
        if (error != nullptr) {
            *error = QString("'%1' is not a valid integer value").arg(pgNumb_->text());
        }
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

// Goes by the number in the box, not by currentPage_. A single page disables all four buttons; an
// unreadable number leaves them as they were.
void TPreviewForm::updateButtons() {
    int n = 0;
    if (!boxNumber(n)) {
        return;
    }
    firstPage_->setEnabled(n > 1);
    prevPage_->setEnabled(n > 1);
    nextPage_->setEnabled(n < pageCount());
    lastPage_->setEnabled(n < pageCount());
}

// Takes over the number in the box, both when the box loses the focus and when a page button or
// key has written it. An empty box counts as 1, and a number out of range is moved to the nearest
// page, so 12 of 5 pages becomes 5. An unreadable one is reported and the page stays.
void TPreviewForm::PgNumbExit() {
    if (printObject_ == nullptr) {
        return;
    }
    if (pgNumb_->text().trimmed().isEmpty()) {
        pgNumb_->setText("1");
    }
    int n = 0;
    QString error;
    if (!boxNumber(n, &error)) {
        message("Error in page number.\n" + error);
        return;
    }
    n = std::clamp(n, 1, pageCount());
    pgNumb_->setText(QString::number(n));
    // Noted before currentPage_ is overwritten. It only decides on the spoken note; the page is
    // replayed even when the number is the same.
    const bool moved = n != currentPage_;
    currentPage_ = n;
    try {
        showPage();
    } catch (const std::exception& failure) {
        message(QString("Error in page number.\n") + failure.what());
    }
    FormResize();
    // The page seen changed where the user is not looking at it: a screen reader says so.
    if (moved)
        ShowSpokenNote(this, scrollArea_->accessibleName());
}

void TPreviewForm::FirstPageClick() {
    pgNumb_->setText("1");
    PgNumbExit();
    updateButtons();
}

void TPreviewForm::LastPageClick() {
    pgNumb_->setText(QString::number(pageCount()));
    PgNumbExit();
    updateButtons();
}

// Starts from the number in the box, so one typed but not yet confirmed counts. Page Down and
// ZoomFactorChange call this too, where a disabled button is no barrier, hence the test for page
// 1.
void TPreviewForm::PrevPageClick() {
    int n = 0;
    if (!boxNumber(n)) {
        return;
    }
    if (n > 1) {
        pgNumb_->setText(QString::number(n - 1));
        PgNumbExit();
    }
    updateButtons();
}

void TPreviewForm::NextPageClick() {
    int n = 0;
    if (!boxNumber(n)) {
        return;
    }
    if (n < pageCount()) {
        pgNumb_->setText(QString::number(n + 1));
        PgNumbExit();
    }
    updateButtons();
}

// ---- Keys ----------------------------------------------------------------------------------

bool TPreviewForm::handleWindowKey(QKeyEvent* key) {
    QScrollBar* vertical = scrollArea_->verticalScrollBar();
    // A key used here returns true and never reaches the focused control, so Up and Down do not
    // change the zoom item while the zoom box has the focus.
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_PageUp: // forward, as the page numbers go up
        NextPageClick();
        return true;
    case Qt::Key_PageDown:
        PrevPageClick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // On the page, the arrows walk its lines as a screen reader reads them, the view
        // following; elsewhere they scroll the view.
        if (scrollArea_->hasFocus())
            scrollArea_->stepLine(key->key() == Qt::Key_Down ? 1 : -1);
        else if (key->key() == Qt::Key_Up)
            vertical->setValue(std::max(0, vertical->value() - 10));
        else
            vertical->setValue(std::min(vertical->maximum(), vertical->value() + 10));
        return true;
    default:
        break;
    }
    // "+" and "-" step the zoom, with or without Ctrl (Ctrl+= is Ctrl++ on most keyboards);
    // Ctrl+0 shows the page at 100 %.
    const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
    // Both the typed text and the key code are tested, because with Ctrl held the text need not be
    // the plain sign.
    const QString text = key->text();
    if (text == "+" || key->key() == Qt::Key_Plus || (control && key->key() == Qt::Key_Equal)) {
        stepZoom(+1);
        return true;
    }
    if (text == "-" || key->key() == Qt::Key_Minus) {
        stepZoom(-1);
        return true;
    }
    if (control && key->key() == Qt::Key_0) {
        // The redraw comes through the box's signal, so nothing happens when 100 % is already
        // chosen.
        zoomFactor_->setCurrentIndex(kFullItem);
        return true;
    }
    return false;
}

// Sees the events of the window and its controls first; returning true ends an event here. Window
// keys come before Enter on a page button, and the digit filter of the page box comes last.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleWindowKey(key)) {
            return true;
        }
        if (auto* button = qobject_cast<QToolButton*>(watched);
            button != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click();
            return true;
        }
        if (watched == pgNumb_) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Moving the focus raises FocusOut for the box, and the branch for it below calls
                // PgNumbExit.
                focusNextChild(); // commits the number
                return true;
            }
            // Only digits can be typed; every other character, Backspace too, is dropped. Delete
            // arrives with the DEL character on some desktops but is an editing key, as Tab is.
            const QString text = key->text();
            const bool editingKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                                    key->key() == Qt::Key_Delete;
            // Keys without text, such as the left and right arrows, pass. isDigit also accepts the
            // digits of other scripts, so the code is limited to ASCII as well.
            if (!text.isEmpty() && !editingKey &&
                !(text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128)) {
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == pgNumb_) {
        // The event is still passed on below, since the line edit has to learn that it lost the
        // focus.
        PgNumbExit();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Printing ------------------------------------------------------------------------------

void TPreviewForm::PrintBtnClick() {
    if (printObject_ == nullptr) {
        return;
    }
    UserPrompts& prompts = platform_.prompts();
    prompts.setBusy(true);
    const float scale = printObject_->GetScale();
    // The zoom belongs to the screen only, so it is taken out for printing. Both ways out must
    // restore it and end the busy state, or the print object's scale would no longer match the
    // page on screen.
    printObject_->SetScale(1.0f);
    try {
        printObject_->PrintRecordedPages();
    } catch (const std::exception& failure) {
        // Ended before the message, so that the user does not answer it in the busy state.
        prompts.setBusy(false);
        printObject_->SetScale(scale);
        message(failure.what());
        return;
    }
    printObject_->SetScale(scale);
    prompts.setBusy(false);
}

// Saves by way of the normal print path, with the printer switched to PDF, a fixed file name, no
// print dialog and all pages selected. PrintBtnClick reports standard exceptions itself and
// returns, so the former settings are put back after a failed print as well.
void TPreviewForm::SaveBtnClick() {
    if (printObject_ == nullptr || !printObject_->Document().ActivePages) {
        return;
    }
    QtPrinter& printer = platform_.qtPrinter();
    // Set before the suggestion is asked for, so that the proposed file name can follow the
    // document's name.
    printer.setDocumentName(printObject_->DocumentName.empty() ? printObject_->Title
                                                               : printObject_->DocumentName);
    const QString suggestion = printer.suggestedPdfFile();
    // Without an askFileName callback the name is empty, which counts as cancelled.
    const QString name = printer.askFileName ? printer.askFileName(suggestion) : QString();
    if (name.isEmpty()) {
        return;
    }
    // Every page into the file, through the PDF printer, without the print dialog.
    const int printerIndex = printer.printerIndex();
    const QString fixedName = printer.pdfFileName();
    const bool dialog = printObject_->ShowPrintDialog;
    TKpPages& pages = *printObject_->Document().ActivePages;
    printer.selectPdfPrinter();
    printer.setPdfFileName(name);
    printObject_->ShowPrintDialog = false;
    // With the print dialog off, the range has to be set here.
    pages.PrintFrom = 1;
    pages.PrintTo = pages.Count();
    PrintBtnClick();
    printObject_->ShowPrintDialog = dialog;
    printer.setPdfFileName(fixedName);
    printer.setPrinterIndex(printerIndex);
}

// Asks for the pages to print and carries the dialog's paper and orientation over to the print
// object. On a refusal it returns before the page range, paper size or orientation of the document
// is changed.
bool TPreviewForm::ChoosePrintRange() {
    if (printObject_ == nullptr || !printObject_->Document().ActivePages) {
        return false;
    }
    QtPrinter& printer = platform_.qtPrinter();
    const int count = pageCount();
    QPrinter& qprinter = printer.dialogPrinter();
    int from = 1;
    int to = count;
    bool accepted = false;
    // A callback on the platform takes the place of the Qt dialog and fills in the range itself.
    if (platform_.printDialog) {
        accepted = platform_.printDialog(qprinter, count, from, to);
    } else {
        qprinter.setPrintRange(QPrinter::AllPages);
        qprinter.setFromTo(1, count);
        QPrintDialog dialog(&qprinter, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, count);
        accepted = dialog.exec() == QDialog::Accepted;
        // The dialog's page numbers count only if a page range was chosen; otherwise the range
        // stays 1 to count.
        if (accepted && qprinter.printRange() == QPrinter::PageRange) {
            from = qprinter.fromPage();
            to = qprinter.toPage();
        }
    }
    if (!accepted) {
        return false;
    }
    // The lower end is settled first because it limits the upper one: with 8 pages, 5 to 2 becomes
    // 5 to 5, and 0 to 20 becomes 1 to 8.
    from = std::clamp(from, 1, count);
    to = std::clamp(to, from, count);
    TKpPages& pages = *printObject_->Document().ActivePages;
    pages.PrintFrom = from;
    pages.PrintTo = to;
    // Comes before deviceMode is read, so that the mode reflects what was chosen in the dialog.
    printer.adoptDialogChoice();
    const DeviceMode mode = printer.deviceMode();
    // The present paper size is handed in as the fallback for the code.
    printObject_->PaperSize = paperSizeFromCode(mode.paperCode, printObject_->PaperSize);
    // Orientation code 2 is landscape; any other value is taken as portrait.
    printObject_->Orientation = mode.orientation == 2 ? poLandscape : poPortrait;
    return true;
}

} // namespace korva
