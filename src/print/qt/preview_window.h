#pragma once
// TPreviewForm: the "Print Preview" window of a recorded document. It lives as long as the
// document: while the document is recorded its page image is the surface the print object
// measures on, and its print dialog chooses the pages to print even when nothing is previewed.

#include "print/print_platform.h"
#include "print/qt/qt_canvas.h"

#include <QDialog>
#include <QSizeF>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace korva {

class QtPrintPlatform;
class ReadablePage;

class TPreviewForm : public QDialog, public PreviewHost {
    Q_OBJECT
public:
    // Zoom items: the labels say 60 to 100 %, the scales they apply are these.
    static constexpr std::array<int, 5> kZoomScales{52, 64, 78, 94, 100};
    // After them, larger steps for small print, each what its label says, then the page fitted
    // to the window's width and the whole page fitted into the window.
    static constexpr std::array<int, 5> kLargerZoomScales{125, 150, 200, 300, 400};
    static constexpr int kFullItem = 4;
    static constexpr int kFitWidthItem = 10;
    static constexpr int kFitPageItem = 11;
    static constexpr int kMinimumWidth = 480;

    explicit TPreviewForm(QtPrintPlatform& platform, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // What the print object calls.
    void SetTexts(const PreviewTexts& texts) override;
    Canvas* GetImage() override { return &image_; }
    int GetWidth() override;
    int GetHeight() override;
    int GetPageNumber() override { return currentPage_; }
    void SetPrintObject(TKpPrintObject* printObject) override { printObject_ = printObject; }
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    void SetStartZoom(int item) override { startZoom_ = item; }
    bool ChoosePrintRange() override;
    void ShowModal() override;

    // Handlers, also callable directly.
    void FormShow();
    void FormResize();
    void ZoomFactorChange();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void PgNumbExit();
    void PrintBtnClick();
    void SaveBtnClick();

    int currentPage() const { return currentPage_; }
    // The page as shown (everything replayed so far).
    QImage pageImage() { return image_.image(); }
    QWidget* pageWidget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void showPage();
    // The page's number and words for a screen reader.
    void describePage();
    void updateButtons();
    // The number in the page box; false when it holds none.
    bool boxNumber(int& number, QString* error = nullptr) const;
    int pageCount() const;
    bool handleWindowKey(QKeyEvent* key);
    // The scale the chosen zoom item applies now (a fit item: for the window's size now).
    double zoomScale() const;
    double itemScale(int item) const;
    // The page in pixels at 100 %, with its fraction; the orientation turns it.
    QSizeF pageAtFullSize() const;
    // A fit item is chosen and the window's size now asks for another scale than the page's.
    bool fittedPageOutOfDate() const;
    // One zoom step up (+1) or down (-1) through the items with a fixed scale; from a fit item,
    // to the nearest such item beyond the scale it applies.
    void stepZoom(int direction);
    void message(const QString& text);

    QtPrintPlatform& platform_;
    TKpPrintObject* printObject_ = nullptr;
    QtImageCanvas image_;
    int currentPage_ = 1;
    int screenPpi_ = 96;
    int orientation_ = 0;
    int startZoom_ = 4;

    QWidget* toolBar_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
    QPushButton* printBtn_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QComboBox* zoomFactor_ = nullptr;
    QToolButton* firstPage_ = nullptr;
    QToolButton* prevPage_ = nullptr;
    QLineEdit* pgNumb_ = nullptr;
    QToolButton* nextPage_ = nullptr;
    QToolButton* lastPage_ = nullptr;
    ReadablePage* scrollArea_ = nullptr;
    QWidget* sheet_ = nullptr;
    QLabel* displayPage_ = nullptr;
    QString lastPageHint_;
};

} // namespace korva
