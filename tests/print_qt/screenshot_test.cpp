// Pictures of the preview and the progress window for a person to look at. Runs only when
// KORVA_SCREENSHOT_DIR names a folder (for example under xvfb-run with QT_QPA_PLATFORM=xcb).
#include "print/print_object.h"
#include "print/qt/preview_window.h"
#include "print/qt/progress_window.h"
#include "print/qt/qt_print_platform.h"

#include <QComboBox>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace korva;

namespace {

void tablePage(TKpPrintObject& po) {
    po.SetDetailTopBottom(0.5f, 11.0f);
    po.SetBrushColor(clWhite);
    po.SetFont({"Times New Roman", 20, 0, clBlack});
    po.WriteCentered("Summary of Input Data", 0.65f);
    po.SetFont({"Arial", 7, 0, clBlack});
    po.DrawShadedBox(2, clSilver, 0.55f, 3.22f, 7.76f, 3.54f);
    for (int s = 1; s <= 6; ++s) {
        // All six boxes share their left and top edges; only the right edge moves, from 3.36 to
        // 7.76 inches. Drawn over one another they form column rules 0.88 apart.
        po.DrawBox(2, 0.55f, 1.14f, 2.48f + 0.88f * static_cast<float>(s), 6.0f);
    }
    for (int row = 0; row < 28; ++row) {
        const float y = 1.32f + 0.16f * static_cast<float>(row);
        // The brush follows the shaded band: rows 12 and 13, at 3.24 and 3.40, get silver, while
        // row 14 at 3.56 is white again.
        po.SetBrushColor(y > 3.22f && y < 3.54f ? clSilver : clWhite);
        po.MoveTo(0.55f, y - 0.02f);
        po.LineTo(7.76f, y - 0.02f);
        po.WriteAt("Row caption " + std::to_string(row), 0.6f, y);
        for (int s = 1; s <= 6; ++s) {
            // The text ends 0.02 inches left of its column's rule, and the two trailing spaces
            // move the digits further in.
            po.WriteRightAt(std::to_string(100 + row * s) + ".25  ",
                            2.46f + 0.88f * static_cast<float>(s), y);
        }
    }
    po.SetBrushColor(clWhite);
    po.SetFont({"Arial", 7, 0, clBlack});
    po.WriteRightAt("Korvalis ", 7.5f, 10.2f);
}

} // namespace

TEST(Screenshots, PreviewAndProgressWindow) {
    const QString folder = qEnvironmentVariable("KORVA_SCREENSHOT_DIR");
    // An unset variable and an empty one both come back as an empty string, so either skips the
    // test.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set KORVA_SCREENSHOT_DIR to take the pictures";
    }
    QDir().mkpath(folder);
    CollectingPrompts prompts;
    QtPrintPlatform platform(nullptr, &prompts);
    TKpPrintObject po(&platform);
    po.Preview = true;
    po.ShowCancelBtn = true;
    po.StartPercent = P4_Eighty;
    ASSERT_TRUE(po.Start());
    // The cast relies on this platform's progress window being a QtProgressHost.
    TPrintBarForm* bar = static_cast<QtProgressHost*>(po.ProgressWindow())->form();
    po.SetProgressBarMax(10);
    po.UpdateProgress(4);
    // qWait runs the event loop, so pending paint events are handled before the window is grabbed.
    QTest::qWait(100);
    EXPECT_TRUE(bar->grab().save(folder + "/progress_window.png"));
    tablePage(po);
    po.NewPage();
    po.WriteAt("Second page", 1, 1);
    // Installed before Quit so that the pictures are taken when the preview appears. showNormal
    // comes before resize because a maximised window would not keep the requested size.
    platform.onPreviewShown = [&](TPreviewForm& form) {
        form.showNormal();
        form.resize(1000, 760);
        QTest::qWait(200);
        EXPECT_TRUE(form.grab().save(folder + "/preview_80.png"));
        // The combo box is found by its object name, and the zoom constant serves as the item's
        // index. Changing the index emits the same change signal as a choice by the user.
        form.findChild<QComboBox*>("ZoomFactor")->setCurrentIndex(P2_Sixty);
        QTest::qWait(100);
        EXPECT_TRUE(form.grab().save(folder + "/preview_60.png"));
        form.close();
    };
    po.Quit();
}
