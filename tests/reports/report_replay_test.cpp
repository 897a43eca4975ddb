// A real report page replayed as the user sees it: in the preview at every zoom step and on a
// 600-pixel-per-inch printer. Every ruled line of the table must be unbroken and every value and
// footer must end where the layout puts it, within a pixel of the surface it is drawn on.
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "data/user_prompts.h"
#include "print/print_object.h"
#include "print/qt/offscreen_preview.h"
#include "print/qt/qt_canvas.h"
#include "reports/input_summary_report.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace korva {
namespace {

// A page image that notes where each text it draws ends: its start plus its width as drawn.
class MeasuringImage : public QtImageCanvas {
public:
    MeasuringImage(QSize size, int ppi) : QtImageCanvas(size, ppi) {}

    struct Written {
        std::string text;
        int x, y;
        double end;
    };
    std::vector<Written> written;

    void textOut(int x, int y, const std::string& text) override {
        written.push_back({text, x, y, x + preciseTextWidth(text)});
        QtImageCanvas::textOut(x, y, text);
    }
};

// A printer whose sheet is a 600-pixel-per-inch image of the whole letter page.
class ImagePrinter : public Printer {
public:
    static constexpr int kPpi = 600;

    int printerCount() const override { return 1; }
    std::vector<std::string> printerNames() const override { return {"image"}; }
    int printerIndex() const override { return 0; }
    void setPrinterIndex(int) override {}
    void selectDefaultPrinter() override {}
    DeviceMode deviceMode() const override { return mode_; }
    void setDeviceMode(const DeviceMode& mode) override { mode_ = mode; }
    void setTitle(const std::string&) override {}
    bool beginDoc() override {
        sheet = std::make_unique<MeasuringImage>(QSize(printableWidth(), printableHeight()), kPpi);
        return true;
    }
    void newPage() override {}
    void endDoc() override { sheet->image(); }
    bool printing() const override { return sheet != nullptr; }
    int pageNumber() const override { return 1; }
    // Letter paper.
    int printableWidth() const override { return mode_.orientation == 2 ? 6600 : 5100; }
    int printableHeight() const override { return mode_.orientation == 2 ? 5100 : 6600; }
    Canvas& canvas() override { return *sheet; }

    std::unique_ptr<MeasuringImage> sheet;

private:
    DeviceMode mode_;
};

class ImagePlatform : public PrintPlatform {
public:
    Printer* printer() override { return &printer_; }
    std::unique_ptr<PreviewHost> createPreview() override {
        auto preview = std::make_unique<OffscreenPreview>();
        preview->onShow = onShow;
        return preview;
    }
    std::unique_ptr<ProgressHost> createProgress(TKpPrintObject&) override { return nullptr; }
    UserPrompts& prompts() override { return prompts_; }
    void processEvents() override {}

    std::function<void(OffscreenPreview&)> onShow;
    ImagePrinter printer_;
    CollectingPrompts prompts_;
};

// One replay of the page: the image and where its texts ended, at `ppi` x `scale` pixels per
// inch.
struct Rendering {
    std::string name;
    double pixelsPerInch;
    QImage image;
    std::vector<MeasuringImage::Written> written;
};

bool dark(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qGray(image.pixel(x, y)) < 128;
}

// The places the layout gives a line: positions in inches. A line recorded as a shape lies on a
// whole pixel of the 96-per-inch recording page, up to one such pixel left of or above its place.
struct Rule {
    double at, from, to;
};

// Columns (x) or rows (y) along a rule where no pixel near it is dark.
int gaps(const Rendering& r, const Rule& rule, bool horizontal) {
    const double k = r.pixelsPerInch;
    const int near0 = static_cast<int>(k * rule.at - k / 96.0) - 2;
    const int near1 = static_cast<int>(k * rule.at) + 2;
    int missing = 0;
    for (int along = static_cast<int>(k * rule.from) + 3; along < static_cast<int>(k * rule.to) - 3;
         ++along) {
        bool found = false;
        for (int across = near0; across <= near1 && !found; ++across) {
            found = horizontal ? dark(r.image, along, across) : dark(r.image, across, along);
        }
        missing += found ? 0 : 1;
    }
    return missing;
}

class InputSummaryReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The example file of the repository, whose tests folder holds this folder's data.
        std::string root = KORVA_TEST_DATA_DIR;
        root.erase(root.rfind("/tests/"));
        std::ifstream in(root + "/examples/canadian-price.krv", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty());
        ApplyScenarioFile(ReadScenarioFile(bytes), rations, scenarios);
    }

    // Lays the report out, then replays its page at each zoom of the preview and on the printer.
    std::vector<Rendering> render() {
        std::vector<Rendering> out;
        platform.onShow = [&](OffscreenPreview& preview) {
            TKpPrintObject& po = *preview.printObject();
            const TKpPageList* page = po.Document().ActivePages->GetPage(1);
            for (const float scale : {0.52f, 0.64f, 0.78f, 0.94f, 1.0f}) {
                const QSize size(static_cast<int>(std::nearbyint(816 * scale)),
                                 static_cast<int>(std::nearbyint(1056 * scale)));
                MeasuringImage image(size, 96);
                image.setFontPixelsPerInch(96.0 * scale);
                po.SetScale(scale);
                po.SetTargetImage(&image);
                po.ReplayPage(page, 1);
                out.push_back({std::to_string(scale), 96.0 * scale, image.image(), image.written});
            }
            po.SetScale(1.0f);
            po.ShowPrintDialog = false;
            po.PrintRecordedPages();
            MeasuringImage& sheet = *platform.printer_.sheet;
            out.push_back({"printer", ImagePrinter::kPpi, sheet.image(), sheet.written});
        };
        TKpPrintObject po(&platform);
        EXPECT_TRUE(PrintInputSummary(po, scenarios, decor));
        return out;
    }

    ImagePlatform platform;
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    ReportDecor decor{"KORVA", nullptr, nullptr, 732453, "Summary of Input Data"};
};

TEST_F(InputSummaryReplay, RuledLinesAreUnbrokenAndValuesEndAtTheirPlaceAtEveryZoomAndOnPaper) {
    const std::vector<Rendering> renderings = render();
    ASSERT_EQ(renderings.size(), 6u);
    EXPECT_TRUE(platform.prompts_.messages.empty());

    std::vector<Rule> horizontal{{1.14, 0.55, 7.76}, {9.94, 0.55, 7.76}};
    for (double y : {1.30, 1.62, 2.10, 2.58, 2.90, 3.38, 3.86, 4.34, 4.82, 5.30, 5.78, 6.26, 6.74,
                     7.86, 8.18, 8.50, 8.82, 9.78}) {
        horizontal.push_back({y, 0.55, 7.76});
    }
    std::vector<Rule> vertical{{0.55, 1.14, 9.94}, {2.48, 1.14, 9.94}};
    std::vector<double> valueEnds;
    for (int s = 1; s <= 6; ++s) {
        vertical.push_back({InputSummaryColumnRight(s), 1.14, 9.94});
        valueEnds.push_back(InputSummaryColumnRight(s) - 0.02);
    }

    for (const Rendering& r : renderings) {
        SCOPED_TRACE(r.name);
        for (const Rule& rule : horizontal) {
            EXPECT_EQ(gaps(r, rule, true), 0) << "rule at y " << rule.at;
        }
        for (const Rule& rule : vertical) {
            EXPECT_EQ(gaps(r, rule, false), 0) << "line at x " << rule.at;
        }

        // Values right of the captions end 0.02 inside their column; the footer at 7.5.
        int values = 0;
        int footers = 0;
        for (const MeasuringImage::Written& w : r.written) {
            const double k = r.pixelsPerInch;
            if (w.y > k * 10.1) {
                ++footers;
                EXPECT_NEAR(w.end, k * 7.5, 1.0) << w.text;
            } else if (w.x > k * 2.5 && w.y > k * 1.1) {
                ++values;
                double best = valueEnds.front();
                for (double end : valueEnds) {
                    best = std::abs(k * end - w.end) < std::abs(k * best - w.end) ? end : best;
                }
                EXPECT_NEAR(w.end, k * best, 1.0) << "'" << w.text << "' at y " << w.y / k;
            }
        }
        EXPECT_EQ(footers, 2);
        EXPECT_GT(values, 6 * 40);
    }
}

} // namespace
} // namespace korva
