// Replay of a full report-like page (about 500 recorded commands) onto the preview's image at 100
// %.
#include "print/print_object.h"
#include "print/qt/pdf_file_platform.h"

#include <QDir>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace korva;

// A table of 19 rows: a caption and five right-aligned values per row, rules, shaded bands.
void layoutTablePage(TKpPrintObject& po) {
    po.SetDetailTopBottom(0.5f, 11.0f);
    po.SetBrushColor(clWhite);
    po.SetFont({"Times New Roman", 20, 0, clBlack});
    po.WriteCentered("Summary of Input Data", 0.65f);
    po.SetFont({"Arial", 7, 0, clBlack});
    po.DrawShadedBox(2, clSilver, 0.55f, 7.22f, 7.76f, 7.54f);
    // The six boxes share their left and top edges, so their right edges, 3.36 to 7.76, draw the
    // column lines.
    for (int s = 1; s <= 6; ++s) {
        po.DrawBox(2, 0.55f, 1.14f, 2.48f + 0.88f * static_cast<float>(s), 9.94f);
    }
    for (int row = 0; row < 19; ++row) {
        const float y = 1.64f + 0.16f * static_cast<float>(row);
        po.MoveTo(0.55f, y - 0.02f);
        po.LineTo(7.76f, y - 0.02f);
        po.WriteAt("Row caption " + std::to_string(row), 0.6f, y);
        for (int s = 1; s <= 5; ++s) {
            // Each value ends 0.02 left of a column line: 3.34 for s = 1, 6.86 for s = 5. The last
            // column stays empty.
            po.WriteRightAt(std::to_string(1234 + row * s) + ".56  ",
                            2.46f + 0.88f * static_cast<float>(s), y);
        }
    }
}

// The page is recorded and counted first; the timed loop then runs inside Quit, which calls the
// onShow handler. The handler must therefore be set before Quit, and the counters come after it.
void BM_ReplayFullPageOnImage(benchmark::State& state) {
    PdfFilePlatform platform(QDir::temp().filePath("korva-bench-unused.pdf"));
    TKpPrintObject po(&platform);
    po.Preview = true;
    if (!po.Start()) {
        state.SkipWithError("the document could not start");
        return;
    }
    layoutTablePage(po);
    const int commands = po.Document().ActivePages->GetPage(1)->Count();
    platform.preview()->onShow = [&](OffscreenPreview& preview) {
        for (auto _ : state) {
            const QImage& image = preview.renderPage(1, 1.0f);
            // constBits reads the pixels without making a detached copy, which would add to the
            // time.
            benchmark::DoNotOptimize(image.constBits());
        }
    };
    po.Quit();
    state.counters["commands"] = commands;
    // The count is for one replay; this flag multiplies it by the iterations before dividing by
    // the time, so 500 commands replayed 200 times in a second give 100,000.
    state.counters["commands/s"] = benchmark::Counter(
        static_cast<double>(commands), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayFullPageOnImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable while the application object is constructed, so it is set before; a
    // platform the user named is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The application object has already taken Qt's own options out of argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
