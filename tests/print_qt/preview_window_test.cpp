// The preview window, the progress window and printing into PDF files, driven as a user would.
#include "pdf_tools.h"
#include "print/print_object.h"
#include "print/qt/preview_window.h"
#include "print/qt/progress_window.h"
#include "print/qt/qt_print_platform.h"
#include "print/qt/spoken_note.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

using namespace korva;
using namespace korva::test;

namespace {

// A platform whose dialogs are scripted and which notes the progress bar whenever printing
// lets window messages run (after every page).
class ScriptedPlatform : public QtPrintPlatform {
public:
    explicit ScriptedPlatform(CollectingPrompts& prompts) : QtPrintPlatform(nullptr, &prompts) {}
    void processEvents() override {
        QtPrintPlatform::processEvents();
        if (watched != nullptr && watched->ProgressWindow() != nullptr) {
            barAfterPage.push_back(watched->ProgressWindow()->BarPosition());
        }
        if (onProcessEvents) {
            onProcessEvents();
        }
    }
    TKpPrintObject* watched = nullptr;
    std::vector<int> barAfterPage;
    std::function<void()> onProcessEvents;
};

class PreviewTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CollectingPrompts prompts;
    ScriptedPlatform platform{prompts};
    TKpPrintObject po{&platform};
    std::vector<std::string> events;

    void SetUp() override {
        po.Preview = true;
        po.ShowProgress = false;
        po.PrintDone = [this](TKpPrintObject&) { events.emplace_back("PrintDone"); };
        po.OnCancel = [this](TKpPrintObject&) { events.emplace_back("OnCancel"); };
        platform.watched = &po;
        platform.askPdfFileName = [this](const QString&) { return dir.filePath("out.pdf"); };
    }

    void layout(int pages) {
        po.SetFont({"Arial", 14, 0, clBlack});
        for (int i = 1; i <= pages; ++i) {
            po.WriteAt("page " + std::to_string(i), 1, 1);
            po.DrawBox(4, 1, 2, 7.5f, 9);
            if (i < pages) {
                po.NewPage();
            }
        }
    }

    // Records `pages` pages and runs `inPreview` while the preview is open, then closes it.
    void preview(int pages, const std::function<void(TPreviewForm&)>& inPreview) {
        preview([&] { layout(pages); }, inPreview);
    }
    // The same with the pages `draw` records.
    void preview(const std::function<void()>& draw,
                 const std::function<void(TPreviewForm&)>& inPreview) {
        bool shown = false;
        platform.onPreviewShown = [&](TPreviewForm& form) {
            shown = true;
            inPreview(form);
            form.close();
        };
        ASSERT_TRUE(po.Start());
        draw();
        po.Quit();
        EXPECT_TRUE(shown);
    }

    static QToolButton* button(TPreviewForm& form, const char* name) {
        return form.findChild<QToolButton*>(name);
    }
    static QLineEdit* pageBox(TPreviewForm& form) { return form.findChild<QLineEdit*>("PgNumb"); }
    static QComboBox* zoom(TPreviewForm& form) { return form.findChild<QComboBox*>("ZoomFactor"); }
    // Enabled state of first, previous, next and last.
    static std::string buttons(TPreviewForm& form) {
        std::string s;
        for (const char* name : {"FirstPage", "PrevPage", "NextPage", "LastPage"}) {
            s += button(form, name)->isEnabled() ? '1' : '0';
        }
        return s;
    }
    static void typePage(TPreviewForm& form, const QString& keys) {
        QLineEdit* box = pageBox(form);
        box->clear();
        QTest::keyClicks(box, keys);
        form.PgNumbExit(); // leaving the box
    }
};

// The words a screen reader reads from the page's scroll box.
QString PageText(QWidget* scrollBox) {
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(scrollBox);
    if (page == nullptr || page->textInterface() == nullptr)
        return QStringLiteral("<no text>");
    return page->textInterface()->text(0, page->textInterface()->characterCount());
}

} // namespace

TEST_F(PreviewTest, ZoomItemsSizeThePageAndItsTextResolution) {
    // The text resolution is the zoom's own, with its fraction, so that text shrinks exactly
    // as the positions do.
    struct Step {
        int item;
        QSize size;
        double fontPpi;
    };
    const Step steps[] = {{4, {816, 1056}, 96.0},
                          {0, {424, 549}, 49.92},
                          {1, {522, 676}, 61.44},
                          {2, {636, 824}, 74.88},
                          {3, {767, 993}, 90.24}};
    preview(3, [&](TPreviewForm& form) {
        EXPECT_EQ(form.windowTitle(), "Print Preview");
        EXPECT_EQ(zoom(form)->currentIndex(), P6_Full);
        EXPECT_EQ(button(form, "LastPage")->toolTip(), "last page (3)");
        struct Control {
            const char* name;
            const char* caption;
            const char* hint;
        };
        for (const Control& c : {Control{"CloseBtn", "&Close", "close preview"},
                                 Control{"PrintBtn", "&Print", "print document"}}) {
            EXPECT_EQ(form.findChild<QPushButton*>(c.name)->text(), c.caption);
            EXPECT_EQ(form.findChild<QPushButton*>(c.name)->toolTip(), c.hint);
        }
        EXPECT_EQ(form.findChild<QLabel*>("ZoomLabel")->text(), "ZOOM");
        for (const Control& c :
             {Control{"FirstPage", "", "first page"}, Control{"PrevPage", "", "previous page"},
              Control{"NextPage", "", "next page"}}) {
            EXPECT_EQ(button(form, c.name)->toolTip(), c.hint);
        }
        for (const Step& step : steps) {
            zoom(form)->setCurrentIndex(step.item);
            EXPECT_EQ(form.pageImage().size(), step.size) << step.item;
            EXPECT_NEAR(form.GetImage()->fontPixelsPerInch(), step.fontPpi, 1e-4) << step.item;
            EXPECT_EQ(form.pageWidget()->size(), step.size) << step.item;
        }
    });
}

// Beyond the five items for the whole page, larger steps up to 400 % with Ctrl++ and Ctrl+-,
// and the page fitted to the window's width or whole into it, following the window's size. The
// page is drawn anew at every step (its text at the zoom's resolution), so it stays sharp.
TEST_F(PreviewTest, ZoomsUpTo400PercentAndFitsTheWindow) {
    preview(1, [&](TPreviewForm& form) {
        form.showNormal(); // it opens maximized
        form.resize(1000, 800);
        QApplication::processEvents();
        QStringList labels;
        for (int i = 0; i < zoom(form)->count(); ++i)
            labels << zoom(form)->itemText(i);
        EXPECT_EQ(labels.join(u'|'), "60 %|70 %|80 %|90 %|100 %|125 %|150 %|200 %|300 %|400 %|"
                                     "Fit width|Fit page");
        struct Step {
            QString label;
            QSize size;
            double fontPpi;
        };
        const Step steps[] = {{"125 %", {1020, 1320}, 120.0}, {"150 %", {1224, 1584}, 144.0},
                              {"200 %", {1632, 2112}, 192.0}, {"300 %", {2448, 3168}, 288.0},
                              {"400 %", {3264, 4224}, 384.0}, {"400 %", {3264, 4224}, 384.0}};
        for (const Step& step : steps) {
            QTest::keyClick(&form, Qt::Key_Equal, Qt::ControlModifier); // Ctrl++
            EXPECT_EQ(zoom(form)->currentText(), step.label);
            EXPECT_EQ(form.pageImage().size(), step.size) << step.label.toStdString();
            EXPECT_NEAR(form.GetImage()->fontPixelsPerInch(), step.fontPpi, 1e-4);
        }
        QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(zoom(form)->currentText(), "300 %");

        const QWidget* view = form.findChild<QScrollArea*>("ScrollBox")->viewport();
        zoom(form)->setCurrentText("Fit width");
        QApplication::processEvents();
        const int width = form.pageImage().width();
        EXPECT_LE(width, view->width());
        EXPECT_GE(width, view->width() - 60);
        zoom(form)->setCurrentText("Fit page");
        QApplication::processEvents();
        EXPECT_LE(form.pageImage().height(), view->height());
        EXPECT_GE(form.pageImage().height(), view->height() - 60);
        // The window grows: the fitted page grows with it.
        const int before = form.pageImage().height();
        form.resize(1000, 1000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.pageImage().height() > before + 150; }));
        // From a fitted page the next step is the first larger item.
        const double fitted = form.pageImage().width() / 816.0;
        QTest::keyClick(&form, '+');
        EXPECT_GT(form.pageImage().width() / 816.0, fitted);
    });
}

TEST_F(PreviewTest, LandscapePageIsSwappedAndOpensAtTheStartZoom) {
    po.Orientation = poLandscape;
    po.StartPercent = P2_Sixty;
    preview(1, [&](TPreviewForm& form) {
        EXPECT_EQ(zoom(form)->currentIndex(), P2_Sixty);
        EXPECT_EQ(form.pageImage().size(), QSize(549, 424));
        zoom(form)->setCurrentIndex(P6_Full);
        EXPECT_EQ(form.pageImage().size(), QSize(1056, 816));
        EXPECT_EQ(buttons(form), "0000"); // one page: nowhere to go
        QTest::keyClick(&form, Qt::Key_PageUp);
        QTest::keyClick(&form, Qt::Key_PageDown);
        EXPECT_EQ(form.currentPage(), 1);
    });
}

TEST_F(PreviewTest, NavigationButtonsAndPageBox) {
    preview(3, [&](TPreviewForm& form) {
        EXPECT_EQ(form.currentPage(), 1);
        EXPECT_EQ(buttons(form), "0011");
        QTest::mouseClick(button(form, "NextPage"), Qt::LeftButton);
        EXPECT_EQ(form.currentPage(), 2);
        EXPECT_EQ(buttons(form), "1111");
        QTest::mouseClick(button(form, "LastPage"), Qt::LeftButton);
        EXPECT_EQ(form.currentPage(), 3);
        EXPECT_EQ(pageBox(form)->text(), "3");
        EXPECT_EQ(buttons(form), "1100");
        QTest::mouseClick(button(form, "FirstPage"), Qt::LeftButton);
        EXPECT_EQ(buttons(form), "0011");

        typePage(form, "0");
        EXPECT_EQ(form.currentPage(), 1);
        EXPECT_EQ(pageBox(form)->text(), "1");
        typePage(form, "99");
        EXPECT_EQ(form.currentPage(), 3);
        EXPECT_EQ(pageBox(form)->text(), "3");
        // Leaving the box shows the page but leaves the buttons until the next action.
        EXPECT_EQ(buttons(form), "0011");
        typePage(form, "x2-b");
        EXPECT_EQ(pageBox(form)->text(), "2");
        EXPECT_EQ(form.currentPage(), 2);
        EXPECT_TRUE(prompts.messages.empty());
        // Backspace is a typed character and is dropped; Delete and the cursor keys edit.
        QLineEdit* box = pageBox(form);
        box->setText("23");
        box->setCursorPosition(2);
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "23");
        QTest::keyClick(box, Qt::Key_Left);
        // as a desktop sends it, with the DEL character as its text
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QString(QChar(0x7F)),
                            Qt::NoModifier);
        EXPECT_EQ(box->text(), "2");

        pageBox(form)->setText("abc"); // pasted, not typed
        form.PgNumbExit();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text,
                  "Error in page number.\n'abc' is not a valid integer value");
        EXPECT_EQ(form.currentPage(), 2);
        QTest::mouseClick(button(form, "NextPage"), Qt::LeftButton); // changes nothing
        EXPECT_EQ(form.currentPage(), 2);
    });
}

// A screen reader reads the page's words as the text of the scroll box, named by the page; the page
// buttons have names and react to Enter; a page turned by a button that keeps the focus is said
// there.
TEST_F(PreviewTest, AScreenReaderReadsThePageAndItsButtons) {
    preview(3, [&](TPreviewForm& form) {
        auto* scrollBox = form.findChild<QScrollArea*>("ScrollBox");
        ASSERT_NE(scrollBox, nullptr);
        EXPECT_EQ(scrollBox->accessibleName(), "Page 1 of 3");
        EXPECT_EQ(PageText(scrollBox), "page 1\n");
        for (const auto& [name, spoken] :
             {std::pair{"FirstPage", "First page"}, std::pair{"PrevPage", "Previous page"},
              std::pair{"NextPage", "Next page"}, std::pair{"LastPage", "Last page"}}) {
            EXPECT_EQ(button(form, name)->accessibleName(), spoken);
        }
        EXPECT_EQ(zoom(form)->accessibleName(), "Zoom");
        EXPECT_EQ(pageBox(form)->accessibleName(), "Page number");

        QWidget* next = button(form, "NextPage");
        QApplication::setActiveWindow(&form);
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Return);
        EXPECT_EQ(form.currentPage(), 2);
        EXPECT_EQ(scrollBox->accessibleName(), "Page 2 of 3");
        EXPECT_EQ(PageText(scrollBox), "page 2\n");
        EXPECT_TRUE(next->accessibleDescription().endsWith("Page 2 of 3"))
            << next->accessibleDescription().toStdString();
        // A description changed in place is not spoken: the page change is said as a
        // notification, once.
        EXPECT_EQ(SpokenNotes(&form), QStringList{"Page 2 of 3"});
    });
}

// Every text keeps its place on the page at every zoom: low on the page, at the right margin and
// centred between the margins, it lies where it lies at 100 %, times the zoom.
TEST_F(PreviewTest, TextKeepsItsPlaceOnThePageAtEveryZoom) {
    const auto draw = [this] {
        po.SetFont({"Arial", 12, 0, clBlack});
        po.WriteAt("low", 1, 9.5f);
        po.WriteRightAt("right", 7.5f, 9.75f);
        po.WriteCentered("centred", 10);
    };
    preview(draw, [&](TPreviewForm& form) {
        const auto places = [&form] {
            std::map<std::string, std::pair<double, double>> at;
            const auto* canvas = static_cast<QtImageCanvas*>(form.GetImage());
            for (const QtImageCanvas::DrawnText& text : canvas->drawnTexts())
                at[text.text] = {text.x, text.y};
            return at;
        };
        zoom(form)->setCurrentIndex(TPreviewForm::kFullItem);
        const auto full = places();
        ASSERT_EQ(full.size(), 3u);
        for (const int item : {0, 5, 7, 9}) {
            zoom(form)->setCurrentIndex(item);
            const double scale = item < TPreviewForm::kFullItem
                                     ? TPreviewForm::kZoomScales[item] / 100.0
                                     : TPreviewForm::kLargerZoomScales[item - 5] / 100.0;
            for (const auto& [text, place] : places()) {
                const auto [x, y] = full.at(text);
                EXPECT_NEAR(place.first, x * scale, 3.0) << text << " at " << scale;
                EXPECT_NEAR(place.second, y * scale, 3.0) << text << " at " << scale;
            }
        }
    });
}

// On the page, Up and Down walk its lines as a screen reader reads them (the caret of its text),
// each line brought into sight; the page is read-only text to the reader.
TEST_F(PreviewTest, ThePageIsReadLineByLine) {
    const auto draw = [this] {
        po.SetFont({"Arial", 12, 0, clBlack});
        po.WriteAt("Title", 1, 1);
        for (int row = 1; row <= 32; ++row) {
            po.WriteAt("row " + std::to_string(row), 1, 1.25f + 0.25f * static_cast<float>(row));
            po.WriteAt("value " + std::to_string(row), 4, -2);
        }
        po.NewPage();
        po.WriteAt("page 2", 1, 1);
    };
    preview(draw, [&](TPreviewForm& form) {
        form.resize(900, 600);
        zoom(form)->setCurrentIndex(9); // 400 %: the page needs scrolling
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* scrollBox = form.findChild<QScrollArea*>("ScrollBox");
        scrollBox->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(scrollBox);
        ASSERT_NE(page, nullptr);
        QAccessibleTextInterface* text = page->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(page->role(), QAccessible::EditableText);
        EXPECT_TRUE(page->state().readOnly);
        EXPECT_TRUE(PageText(scrollBox).startsWith("Title\nrow 1 value 1\nrow 2 value 2\n"))
            << PageText(scrollBox).toStdString();
        const auto lineAtCaret = [text] {
            int start = 0;
            int end = 0;
            return text
                ->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                .trimmed()
                .toStdString();
        };
        EXPECT_EQ(lineAtCaret(), "Title");
        QTest::keyClick(scrollBox, Qt::Key_Up); // stays on the first line
        EXPECT_EQ(lineAtCaret(), "Title");
        QScrollBar* vertical = scrollBox->verticalScrollBar();
        for (const int row : {1, 2, 3, 30}) {
            for (int presses = 0;
                 presses < 50 && lineAtCaret() != QString("row %1 value %1").arg(row).toStdString();
                 ++presses) {
                QTest::keyClick(scrollBox, Qt::Key_Down);
            }
            EXPECT_EQ(lineAtCaret(), QString("row %1 value %1").arg(row).toStdString());
            const QRect line = text->characterRect(text->cursorPosition());
            const QRect view(scrollBox->viewport()->mapToGlobal(QPoint(0, 0)),
                             scrollBox->viewport()->size());
            EXPECT_TRUE(view.contains(QPoint(view.center().x(), line.center().y())))
                << "row " << row << ": line at " << line.y() << ", view " << view.y() << "-"
                << view.bottom();
        }
        EXPECT_GT(vertical->value(), 0);
        QTest::keyClick(scrollBox, Qt::Key_Up);
        EXPECT_EQ(lineAtCaret(), "row 29 value 29");
        // The page drawn again at another zoom keeps the line.
        zoom(form)->setCurrentIndex(8);
        EXPECT_EQ(lineAtCaret(), "row 29 value 29");
        // Turning the page reads the new one from its first line.
        QTest::keyClick(scrollBox, Qt::Key_PageUp);
        EXPECT_EQ(lineAtCaret(), "page 2");
    });
}

TEST_F(PreviewTest, WindowKeys) {
    preview(3, [&](TPreviewForm& form) {
        form.resize(900, 600);
        QTest::keyClick(&form, Qt::Key_PageUp); // forward
        EXPECT_EQ(form.currentPage(), 2);
        QTest::keyClick(pageBox(form), Qt::Key_PageUp); // also with the focus in the box
        EXPECT_EQ(form.currentPage(), 3);
        QTest::keyClick(&form, Qt::Key_PageDown);
        EXPECT_EQ(form.currentPage(), 2);

        QTest::keyClick(zoom(form), '-'); // seen before the drop-down list
        EXPECT_EQ(zoom(form)->currentIndex(), P5_Ninety);
        EXPECT_EQ(form.currentPage(), 2);
        QTest::keyClick(&form, '+');
        QTest::keyClick(&form, '+');
        EXPECT_EQ(zoom(form)->currentText(), "125 %");
        QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier);
        EXPECT_EQ(zoom(form)->currentIndex(), P6_Full);

        QScrollBar* vertical = form.findChild<QScrollArea*>("ScrollBox")->verticalScrollBar();
        vertical->setValue(0);
        QTest::keyClick(&form, Qt::Key_Down);
        EXPECT_EQ(vertical->value(), 10);
        QTest::keyClick(zoom(form), Qt::Key_Up);
        QTest::keyClick(&form, Qt::Key_Up);
        EXPECT_EQ(vertical->value(), 0);
        EXPECT_EQ(zoom(form)->currentIndex(), P6_Full);
        vertical->setValue(vertical->maximum());
        QTest::keyClick(&form, Qt::Key_Down);
        EXPECT_EQ(vertical->value(), vertical->maximum());

        form.resize(300, 600);
        EXPECT_GE(form.width(), TPreviewForm::kMinimumWidth);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
}

// Page Up and Page Down pressed on the keyboard, as the desktop delivers them to the window,
// turn the pages wherever the focus is: after a click on the page, in the scroll box, in the
// zoom list or on a button.
TEST_F(PreviewTest, PageKeysTurnThePagesWhereverTheFocusIs) {
    preview(2, [&](TPreviewForm& form) {
        form.resize(900, 600);
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* scrollBox = form.findChild<QScrollArea*>("ScrollBox");
        const std::vector<std::pair<const char*, std::function<void()>>> focusings = {
            {"click on the page",
             [&] { QTest::mouseClick(form.pageWidget(), Qt::LeftButton, {}, QPoint(40, 40)); }},
            {"click beside the page",
             [&] { QTest::mouseClick(scrollBox->viewport(), Qt::LeftButton, {}, QPoint(2, 2)); }},
            {"scroll box", [&] { scrollBox->setFocus(); }},
            {"zoom list", [&] { zoom(form)->setFocus(); }},
            {"close button", [&] { form.findChild<QPushButton*>("CloseBtn")->setFocus(); }},
        };
        for (const auto& [where, focus] : focusings) {
            focus();
            QTest::keyClick(form.windowHandle(), Qt::Key_PageUp); // forward
            EXPECT_EQ(pageBox(form)->text(), "2") << where;
            EXPECT_EQ(form.currentPage(), 2) << where;
            QTest::keyClick(form.windowHandle(), Qt::Key_PageDown);
            EXPECT_EQ(pageBox(form)->text(), "1") << where;
            EXPECT_EQ(form.currentPage(), 1) << where;
        }
        EXPECT_TRUE(form.isVisible());
    });
}

TEST_F(PreviewTest, PrintsTheChosenPagesIntoAPdfAndKeepsTheView) {
    po.ShowProgress = true;
    po.Title = "Three pages";
    po.DocumentName = "Summary of Three Pages";
    int dialogPages = 0;
    QString suggested;
    // The PDF file printer: the file is chosen in the print dialog, and no second dialog asks.
    platform.printDialog = [&](QPrinter& printer, int pageCount, int& from, int& to) {
        dialogPages = pageCount;
        suggested = printer.outputFileName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("range"));
        from = 2;
        to = 3;
        return true;
    };
    int asked = 0;
    platform.askPdfFileName = [&](const QString&) {
        ++asked;
        return dir.filePath("asked");
    };
    preview(3, [&](TPreviewForm& form) {
        zoom(form)->setCurrentIndex(P3_Seventy);
        QTest::mouseClick(button(form, "NextPage"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
        EXPECT_EQ(form.currentPage(), 2);
        EXPECT_EQ(zoom(form)->currentIndex(), P3_Seventy);
        EXPECT_EQ(form.pageImage().size(), QSize(522, 676));
        EXPECT_FLOAT_EQ(po.GetScale(), 0.64f);
    });
    EXPECT_EQ(dialogPages, 3);
    EXPECT_EQ(QFileInfo(suggested).fileName(), "Summary of Three Pages.pdf");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(platform.barAfterPage, (std::vector<int>{50, 100}));
    const QString pdf = dir.filePath("range.pdf"); // the extension is added
    ASSERT_TRUE(QFileInfo::exists(pdf)) << prompts.messages.size();
    if (!havePopplerTools()) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    EXPECT_EQ(pdfPageCount(pdf), 2);
    QStringList texts;
    for (const PdfWord& word : pdfWords(pdf)) {
        texts << QString("%1:%2").arg(word.page).arg(word.text);
    }
    EXPECT_EQ(texts, (QStringList{"1:page", "1:2", "2:page", "2:3"}));
}

TEST_F(PreviewTest, SavePdfWritesEveryPage) {
    po.PaperSize = PAPER_A4;
    preview(3, [&](TPreviewForm& form) {
        QTest::mouseClick(form.findChild<QPushButton*>("SaveBtn"), Qt::LeftButton);
    });
    const QString pdf = dir.filePath("out.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(prompts.messages.empty());
    if (!havePopplerTools()) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains("595 x 842")); // A4 in points
}

TEST_F(PreviewTest, UnwritablePdfIsReportedAndNothingIsLeftBehind) {
    platform.askPdfFileName = [&](const QString&) {
        return dir.filePath("missing/folder/out.pdf");
    };
    preview(1, [&](TPreviewForm& form) {
        QTest::mouseClick(form.findChild<QPushButton*>("SaveBtn"), Qt::LeftButton);
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Error");
    EXPECT_TRUE(QString::fromStdString(prompts.messages[0].text).contains("does not exist"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewTest, PrinterPaperIsRestoredAfterTheDocument) {
    QtPrinter& printer = platform.qtPrinter();
    printer.selectPdfPrinter();
    printer.setDeviceMode({9, 1}); // A4 portrait
    po.Orientation = poLandscape;
    po.PaperSize = PAPER_LEGAL;
    DeviceMode during;
    preview(1, [&](TPreviewForm&) { during = printer.deviceMode(); });
    EXPECT_EQ(during, (DeviceMode{5, 2}));
    EXPECT_EQ(printer.deviceMode(), (DeviceMode{9, 1}));
}

TEST_F(PreviewTest, CancelWhilePreparingFiresOnCancelOnceAndOutputsNothing) {
    po.ShowProgress = true;
    po.ShowCancelBtn = true;
    prompts.answer = Answer::Yes;
    bool shown = false;
    platform.onPreviewShown = [&](TPreviewForm& form) {
        shown = true;
        form.close();
    };
    ASSERT_TRUE(po.Start());
    auto* progress = static_cast<QtProgressHost*>(po.ProgressWindow())->form();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->size(), QSize(TPrintBarForm::kWidth, TPrintBarForm::kHeight));
    EXPECT_EQ(progress->caption(), "Preparing Report.......");
    EXPECT_TRUE(progress->cancelVisible());
    layout(1);
    QTest::mouseClick(progress->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    EXPECT_EQ(prompts.messages.back().text, "Abort printing?");
    layout(2);
    po.Quit();
    EXPECT_FALSE(shown);
    EXPECT_EQ(events, (std::vector<std::string>{"OnCancel", "PrintDone"}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewTest, CancelWhilePrintingEndsAfterTheCurrentPage) {
    po.Preview = false;
    po.ShowProgress = true;
    po.ShowPrintDialog = false;
    platform.qtPrinter().selectPdfPrinter();
    prompts.answer = Answer::Yes;
    bool clicked = false;
    platform.onProcessEvents = [&] {
        if (clicked || po.ProgressWindow() == nullptr) {
            return;
        }
        clicked = true;
        TPrintBarForm* form = static_cast<QtProgressHost*>(po.ProgressWindow())->form();
        EXPECT_EQ(form->caption(), "Printing Report.......");
        EXPECT_TRUE(form->cancelVisible()); // always there while printing
        QTest::mouseClick(form->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    };
    ASSERT_TRUE(po.Start());
    layout(3);
    po.Quit();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(events, (std::vector<std::string>{"PrintDone"}));
    const QString pdf = dir.filePath("out.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    if (havePopplerTools()) {
        EXPECT_EQ(pdfPageCount(pdf), 1);
    }
}

TEST(ProgressWindow, BarStopsAtItsMaximumAndZeroMaximumStaysEmpty) {
    TPrintBarForm form;
    form.SetBarMax(100);
    form.SetBarPosition(98);
    form.AdvanceBar(5);
    EXPECT_EQ(form.barPosition(), 100);
    form.AdvanceBar(5);
    EXPECT_EQ(form.barPosition(), 100);
    form.SetBarMax(0);
    form.AdvanceBar(1);
    EXPECT_EQ(form.barPosition(), 0);
    EXPECT_FALSE(form.cancelVisible());
}

// A zoom change on page 2 or later shows the page through the one before it ("previous page",
// then "next page"), so what that page leaves in force holds again: page 2's line is drawn in
// the pen colour page 1 ended with, not in page 3's. The margins of page 1 hold after printing
// into the PDF file at 600 pixels per inch.
TEST_F(PreviewTest, ZoomChangeOnALaterPageShowsItAsAfterThePageBefore) {
    platform.printDialog = [&](QPrinter& printer, int, int&, int&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("pages.pdf"));
        return true;
    };
    QRgb lineColour = 0;
    int textLeft = -1;
    platform.onPreviewShown = [&](TPreviewForm& form) {
        QTest::mouseClick(button(form, "LastPage"), Qt::LeftButton);
        QTest::mouseClick(button(form, "PrevPage"), Qt::LeftButton); // after page 3: its pen
        QTest::mouseClick(form.findChild<QPushButton*>("PrintBtn"), Qt::LeftButton);
        zoom(form)->setCurrentIndex(P5_Ninety);
        EXPECT_EQ(form.currentPage(), 2);
        const QImage page = form.pageImage();
        const double k = 96 * 0.94;
        lineColour = page.pixel(static_cast<int>(4 * k), static_cast<int>(5 * k));
        for (int x = 0; x < page.width() && textLeft < 0; ++x) {
            for (int y = static_cast<int>(3 * k); y < static_cast<int>(3.2 * k); ++y) {
                if (qGray(page.pixel(x, y)) < 128) {
                    textLeft = x;
                    break;
                }
            }
        }
        form.close();
    };
    ASSERT_TRUE(po.Start());
    po.SetMargins(1.0f, 10.0f, 1.5f, 7.0f);
    po.SetFont({"Arial", 14, 0, clBlack});
    po.WriteAt("page 1", -5, 3);
    po.SetPenColor(clRed);
    po.NewPage();
    po.WriteAt("page 2", -5, 3); // at the left margin
    po.MoveTo(1, 5);
    po.LineTo(7, 5);
    po.NewPage();
    po.SetPenColor(clBlue);
    po.MoveTo(1, 5);
    po.LineTo(7, 5);
    po.Quit();

    EXPECT_EQ(QColor(lineColour), QColor(Qt::red));
    EXPECT_NEAR(textLeft, 1.5 * 96 * 0.94, 3);
}
