#pragma once
// TKpPrintObject: lays out pages in page units (inches unless SetMeasurement chose millimetres or
// pixels) and either draws them at once on a caller's surface (canvas mode) or records them page
// by page for the preview and the printer.
//
// A report:                                   A chart on a picture:
//   TKpPrintObject po(&platform);               TKpPrintObject po;          // no platform needed
//   po.Orientation = poLandscape;               po.TargetCanvas = &imageCanvas;
//   po.Preview = true;                          po.Start();
//   if (po.Start()) { ...WriteAt, DrawBox... }  po.SetMargins(0, h, 0, w);  ...draw...
//   po.Quit();   // preview or print              // no Quit needed: everything is drawn

#include "print/canvas.h"
#include "print/color.h"
#include "print/page_store.h"
#include "print/paper_sizes.h"
#include "print/print_platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korva {

class UserPrompts;

enum MeasureType : int { mtInches = 0, mtMM = 1, mtPixels = 2 };

// Zoom items of the preview window.
enum Percentages : int { P2_Sixty = 0, P3_Seventy = 1, P4_Eighty = 2, P5_Ninety = 3, P6_Full = 4 };

enum PrinterOrientation : int { poPortrait = 0, poLandscape = 1 };

// The screen's pixels per inch: recorded shapes are in pixels of a page at this resolution.
constexpr int kScreenPixelsPerInch = 96;

// The state of the one document in progress, shared by the print object, its preview window and
// its progress window.
struct PrintDocumentContext {
    std::unique_ptr<TKpPages> ActivePages;
    int PageCount = 0;
    float PaperWidthInches = 0.0f;
    float PaperHeightInches = 0.0f;
    TKpPrintObject* ActivePrintObject = nullptr;
};

// One header or footer line and the header or footer box (caller's unit).
struct PageEndLine {
    std::string text; // empty: line not used
    float y = 0.0f;
    int alignment = 0; // 0 left, 1 centred, 2 right
    FontSpec font;
};
struct PageEndBox {
    bool shown = false;
    int lineWidth = 0;
    Color colour = clBlack;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};

class TKpPrintObject {
public:
    // How one kind of shape is recorded and drawn; defined beside the drawing operations.
    struct ShapeKind;

    using Event = std::function<void(TKpPrintObject&)>;

    // `platform` supplies printer, preview, progress window and messages for recorded
    // documents; canvas mode works without one.
    explicit TKpPrintObject(PrintPlatform* platform = nullptr);
    virtual ~TKpPrintObject();
    TKpPrintObject(const TKpPrintObject&) = delete;
    TKpPrintObject& operator=(const TKpPrintObject&) = delete;

    // ---- Properties -------------------------------------------------------------------------
    std::string Title;
    // The name a file of the document (a PDF) is proposed under and titled with; empty: Title.
    std::string DocumentName;
    bool Preview = false;
    bool ShowProgress = true;
    bool ShowPrintDialog = true;
    PrinterOrientation Orientation = poPortrait;
    bool ShowTotalPages = true;
    bool PrintPageNumbers = false;
    std::uint16_t ProgressBarInc = 1; // stored only
    bool Transparent = false;
    Percentages StartPercent = P6_Full;
    PaperSizes PaperSize = PAPER_LETTER;
    bool ShowCancelBtn = false;
    Color ProgressFormColor = clInfoBk;
    Color ProgressTextColor = clBlack;
    bool AutoPageFeed = true;
    // A surface set before Start selects canvas mode.
    Canvas* TargetCanvas = nullptr;

    Event OnNewPage, AfterNewPage, OnCancel, BeforePrint, AfterPrint, OnLastPage, OnFirstPage,
        PrintDone;

    bool AutomaticPaging() const { return automaticPaging_; }
    void SetAutomaticPaging(bool on); // records kind 25 / 26
    std::uint16_t ProgressBarMax() const { return progressBarMax_; }
    void SetProgressBarMax(int maximum);
    MeasureType Measurement() const { return measurement_; }
    std::string Version() const { return "Version 3.3"; }
    void SetVersion(const std::string&) {} // read-only: writing changes nothing

    // ---- Document state (read-only) ---------------------------------------------------------
    bool Active() const { return active_; }
    bool Recording() const { return recording_; }
    bool CanvasMode() const { return canvasMode_; }
    bool PreviewGeometry() const { return previewGeometry_; }
    Canvas* GetCanvas() const { return canvas_; }
    Canvas* TargetImage() const { return targetImage_; }
    int PixelsPerInchX() const { return ppiX_; }
    int PixelsPerInchY() const { return ppiY_; }
    int PageWidthPixels() const { return pageWidthPixels_; }
    int PageHeightPixels() const { return pageHeightPixels_; }
    float PageWidthInches() const { return pageWidthInches_; }
    float PageHeightInches() const { return pageHeightInches_; }
    int OffsetLeft() const { return offsetLeft_; }
    int OffsetTop() const { return offsetTop_; }
    int UnprintableRight() const { return unprintableRight_; }
    int UnprintableBottom() const { return unprintableBottom_; }
    int MarginTop() const { return marginTop_; }
    int MarginBottom() const { return marginBottom_; }
    int MarginLeft() const { return marginLeft_; }
    int MarginRight() const { return marginRight_; }
    float DetailTop() const { return detailTop_; }
    float DetailBottom() const { return detailBottom_; }
    float CurrentY() const { return currentY_; }
    float CurrentX() const { return currentX_; }
    float Tab() const { return tab_; }
    int FontAngle() const { return fontAngle_; }
    PrintDocumentContext& Document() { return document_; }
    const PrintDocumentContext& Document() const { return document_; }
    PrintPlatform* Platform() const { return platform_; }
    PreviewHost* PreviewWindow() const { return preview_.get(); }
    ProgressHost* ProgressWindow() const { return progress_.get(); }
    bool ProgressShown() const { return progressShown_; }
    bool PrintingPhase() const { return printingPhase_; }

    // ---- Settings, units and metrics --------------------------------------------------------
    void SetMeasurement(MeasureType unit);
    void RefreshMetrics();
    void SetMargins(float top, float bottom, float left, float right);
    void SetDetailTopBottom(float top, float bottom);
    void SetY(float y);
    float GetY() const;
    void SetFont(const FontSpec& font);
    void SetFontName(const std::string& name);
    void SetFontSize(int points);
    void SetFontColor(Color colour);
    void SetFontAngle(int degrees);
    void SetPenColor(Color colour);
    void SetPenStyle(PenStyle style);
    void SetPenMode(PenMode mode);
    void SetLineWidth(int width);
    void SetScaledLineWidth(int width);
    void SetBrushColor(Color colour);
    void SetBrushStyle(BrushStyle style);
    // The canvas font (the default font when no document is open).
    FontSpec GetFont() const;
    float LineHeight() const;                       // inches
    float TextWidth(const std::string& text) const; // inches
    float PixelsToUnitsX(int pixels) const;         // inches
    float PixelsToUnitsY(int pixels) const;         // inches
    void SetScale(float scale);
    float GetScale() const { return scale_; }
    void SetTargetImage(Canvas* image);
    void SaveFont();
    void RestoreFont();
    void SaveY();
    void RestoreY();
    void SetTab(float x);

    // ---- Text and drawing -------------------------------------------------------------------
    // X -1: after the previous text; other X below 0: the left margin. Y -1: next line; Y -2:
    // the current line.
    void WriteAt(const std::string& text, float x, float y);
    void WriteCentered(const std::string& text, float y);
    void WriteCenteredAt(const std::string& text, float x, float y);
    void WriteRightAt(const std::string& text, float x, float y);
    void WrapText(const std::string& text, std::vector<std::string>& lines, float left,
                  float right) const;
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void FillRect(float left, float top, float right, float bottom);
    void DrawLine(int lineWidth, float x1, float y1, float x2, float y2);
    void DrawBox(int lineWidth, float left, float top, float right, float bottom);
    void DrawShadedBox(int lineWidth, Color fillColour, float left, float top, float right,
                       float bottom);
    // -1 for X or Y centres the picture on the page; -1 for Width or Height takes its own size.
    void DrawGraphic(const Picture& image, float x, float y, float width, float height);
    void NextLine();
    void SetColumn(int index, float left, float width);
    float GetColumnRight(int index) const;
    void WriteColumnRight(int index, const std::string& text, float y);
    void WriteRight(const std::string& text, float y);
    void DrawEllipse(float left, float top, float right, float bottom);
    void DrawFrameRect(float left, float top, float right, float bottom);
    void DrawFloodFill(Color colour, FillStyle style, float x, float y);
    void DrawArc(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    void DrawPie(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    // `values` alternately X and Y; `lastIndex` is the index of the last value (at most 99).
    void DrawPolyLine(const float* values, int lastIndex);
    void DrawPolygon(const float* values, int lastIndex);

    // ---- Document output --------------------------------------------------------------------
    bool Start();
    void Quit();
    void NewPage();
    void TopOfPage();
    void ShowPreview();
    void PrintRecordedPages();
    void ApplyPrinterPaper(bool restore);
    void DrawHeader();
    void DrawFooter();
    void DrawPageNumber();
    void SetHeaderBox(bool shown, int lineWidth, float x1, float y1, float x2, float y2,
                      Color colour);
    void SetFooterBox(bool shown, int lineWidth, float x1, float y1, float x2, float y2,
                      Color colour);
    void SetHeaderLine(int index, const std::string& text, float y, int alignment,
                       const FontSpec& font);
    void SetFooterLine(int index, const std::string& text, float y, int alignment,
                       const FontSpec& font);
    void SetPageNumbers(const std::string& format, int alignment, float y, bool showTotal,
                        const FontSpec& font);
    const std::string& PageNumberFormat() const { return pageNumberFormat_; }

    // ---- Progress window --------------------------------------------------------------------
    void UpdateProgress(int step);
    void ConfirmCancel();

    // ---- Replay -----------------------------------------------------------------------------
    void ReplayPage(const TKpPageList* page, int pageNumber);

protected:
    // Fire OnNewPage / AfterNewPage with automatic paging held off.
    virtual void DoNewPage();
    virtual void DoAfterNewPage();

private:
    struct ColumnSetting {
        float left = 0.0f;
        float width = 0.0f;
    };

    // Unit conversions.
    bool converting() const { return recording_ || canvasMode_; }
    float toInchesX(float value) const;
    float toInchesY(float value) const;
    // The line a right-aligned text goes on: y -1 is the next line, another negative y keeps the
    // current line, anything else is the line at y.
    void moveToLine(float y);
    // `text` from pixel x on the current line, over the page or on a white box.
    void textOutOnLine(int x, const std::string& text);
    float pixelsToUnitX(int pixels) const;
    float pixelToInchesX(int pixels) const;
    double anchorInches(float x) const;
    void writeInches(const std::string& text, float x, float y);
    void writeAnchored(const std::string& text, float anchor, double fraction, float y);
    void setTabInches(float inches);
    int inchesToPixelsX(float inches) const;
    int inchesToPixelsY(float inches) const;
    float unitToPixelsX(float value) const;
    float unitToPixelsY(float value) const;
    float shapePixels(float value, bool horizontal) const;
    int shapeX(float value) const;
    int shapeY(float value) const;
    int lineHeightPixels() const;
    int drawnPageWidth() const;
    int drawnPageHeight() const;
    float leftMarginInches() const;
    float marginInUnit(int marginPixels) const;
    void clampMargins();
    // The margins last set (inches, before the fall-back to the printable area) in pixels of the
    // current surface at the current zoom.
    void applyMargins();
    int printerPrintableWidth() const;
    // The page store while recording, else nullptr.
    TKpPages* recorder() const;
    Printer* printer() const;
    UserPrompts* prompts() const;
    void showMessage(const std::string& text) const;
    void fire(const Event& event);
    void drawPageEnd(bool header);
    void writeAligned(const PageEndLine& line, const PageEndBox& box);
    void drawShape(const ShapeKind& kind, const float* values, int count);
    void replayCommand(const TKpPageList& page, const TKpPrintCommand& command, int pageNumber,
                       int& index);
    void replayPageNumber(const TKpPageList& page, int pageNumber, int& index);
    std::string pageNumberText(int pageNumber) const;
    void closeProgress();
    void clearLayout();

    PrintPlatform* platform_;
    PrintDocumentContext document_;
    std::unique_ptr<PreviewHost> preview_;
    std::unique_ptr<ProgressHost> progress_;

    bool automaticPaging_ = false;
    std::uint16_t progressBarMax_ = 100;
    MeasureType measurement_ = mtInches;

    bool active_ = false;
    bool recording_ = false;
    bool canvasMode_ = false;
    bool previewGeometry_ = true;
    Canvas* canvas_ = nullptr;
    Canvas* targetImage_ = nullptr;
    float scale_ = 1.0f;
    int ppiX_ = kScreenPixelsPerInch;
    int ppiY_ = kScreenPixelsPerInch;
    int pageWidthPixels_ = 0;
    int pageHeightPixels_ = 0;
    float pageWidthInches_ = 0.0f;
    float pageHeightInches_ = 0.0f;
    int offsetLeft_ = 0;
    int offsetTop_ = 0;
    int unprintableRight_ = 0;
    int unprintableBottom_ = 0;
    int marginTop_ = 0;
    int marginBottom_ = 0;
    int marginLeft_ = 0;
    int marginRight_ = 0;
    std::array<float, 4> marginInches_{}; // top, bottom, left, right
    bool marginsSet_ = false;
    float detailTop_ = 0.0f;
    float detailBottom_ = 0.0f;
    float currentY_ = 0.0f;
    float currentX_ = 0.0f;
    float tab_ = 0.0f;
    int fontAngle_ = 0;
    std::array<FontSpec, 10> fontStack_{};
    int fontDepth_ = 0;
    std::array<float, 10> yStack_{};
    int yDepth_ = 0;
    std::array<ColumnSetting, 20> columns_{};

    // Page-end layout.
    std::array<PageEndLine, 10> headerLines_{};
    std::array<PageEndLine, 10> footerLines_{};
    PageEndBox headerBox_;
    PageEndBox footerBox_;
    std::string pageNumberFormat_;
    float pageNumberY_ = 0.0f;
    int pageNumberAlignment_ = 0;
    FontSpec pageNumberFont_;

    // The printer's paper settings found at Start, put back at Quit.
    DeviceMode savedPaper_;
    bool paperSaved_ = false;

    bool progressShown_ = false;
    bool printingPhase_ = false;
};

} // namespace korva
