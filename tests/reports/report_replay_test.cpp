// A real report page replayed as the user sees it: in the preview at every zoom step and on a
// 600-pixel-per-inch printer. Every ruled line of the table must be unbroken and every value and
// footer must end where the layout puts it, within a pixel of the surface it is drawn on.
#include "chart/sim_chart.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "ports/clock.h"
#include "ports/user_prompts.h"
#include "print/print_object.h"
#include "print/qt/offscreen_preview.h"
#include "print/qt/qt_canvas.h"
#include "reports/analysis_report.h"
#include "reports/input_summary_report.h"
#include "reports/ration_summary_report.h"
#include "risk/scenario_results.h"

#include <QImage>
#include <fstream>
#include <functional>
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

// Where a page's lines and right-aligned texts belong, and which texts are right-aligned.
struct PageLayout {
    std::vector<Rule> horizontal;
    std::vector<Rule> vertical;
    std::vector<double> ends;                        // inches
    std::function<bool(double x, double y)> aligned; // a text starting at (x, y) inches
};

class ReportReplay : public ::testing::Test {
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

    // Lays a report out with `print`, then replays its page at each zoom of the preview and on
    // the printer.
    std::vector<Rendering> render(const std::function<bool(TKpPrintObject&)>& print) {
        std::vector<Rendering> out;
        platform.onShow = [&](OffscreenPreview& preview) {
            TKpPrintObject& po = *preview.printObject();
            const TKpPageList* page = po.Document().ActivePages->GetPage(1);
            const QSize full(preview.GetWidth(), preview.GetHeight());
            for (const float scale : {0.52f, 0.64f, 0.78f, 0.94f, 1.0f}) {
                const QSize size(static_cast<int>(std::nearbyint(full.width() * scale)),
                                 static_cast<int>(std::nearbyint(full.height() * scale)));
                MeasuringImage image(size, 96);
                image.setFontPixelsPerInch(96.0 * scale);
                po.SetTargetImage(&image);
                po.SetScale(scale);
                po.ReplayPage(page, 1);
                out.push_back({std::to_string(scale), 96.0 * scale, image.image(), image.written});
                po.SetTargetImage(nullptr); // the image ends with this pass
            }
            po.SetScale(1.0f);
            po.ShowPrintDialog = false;
            po.PrintRecordedPages();
            MeasuringImage& sheet = *platform.printer_.sheet;
            out.push_back({"printer", ImagePrinter::kPpi, sheet.image(), sheet.written});
        };
        TKpPrintObject po(&platform);
        EXPECT_TRUE(print(po));
        return out;
    }

    void check(const std::vector<Rendering>& renderings, const PageLayout& layout) {
        ASSERT_EQ(renderings.size(), 6u);
        EXPECT_TRUE(platform.prompts_.messages.empty());
        for (const Rendering& r : renderings) {
            SCOPED_TRACE(r.name);
            for (const Rule& rule : layout.horizontal) {
                EXPECT_EQ(gaps(r, rule, true), 0) << "rule at y " << rule.at;
            }
            for (const Rule& rule : layout.vertical) {
                EXPECT_EQ(gaps(r, rule, false), 0) << "line at x " << rule.at;
            }
            int aligned = 0;
            for (const MeasuringImage::Written& w : r.written) {
                const double k = r.pixelsPerInch;
                if (!layout.aligned(w.x / k, w.y / k)) {
                    continue;
                }
                ++aligned;
                double best = layout.ends.front();
                for (double end : layout.ends) {
                    best = std::abs(k * end - w.end) < std::abs(k * best - w.end) ? end : best;
                }
                EXPECT_NEAR(w.end, k * best, 1.0)
                    << "'" << w.text << "' at " << w.x / k << ", " << w.y / k;
            }
            EXPECT_GT(aligned, 40);
        }
    }

    ImagePlatform platform;
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
};

TEST_F(ReportReplay, InputSummaryKeepsItsLinesAndPlacesAtEveryZoomAndOnPaper) {
    PageLayout layout;
    layout.horizontal = {{1.14, 0.55, 7.76}, {9.94, 0.55, 7.76}};
    for (double y : {1.30, 1.62, 2.10, 2.58, 2.90, 3.38, 3.86, 4.34, 4.82, 5.30, 5.78, 6.26, 6.74,
                     7.86, 8.18, 8.50, 8.82, 9.78}) {
        layout.horizontal.push_back({y, 0.55, 7.76});
    }
    layout.vertical = {{0.55, 1.14, 9.94}, {2.48, 1.14, 9.94}};
    for (int s = 1; s <= 6; ++s) {
        layout.vertical.push_back({InputSummaryColumnRight(s), 1.14, 9.94});
        layout.ends.push_back(InputSummaryColumnRight(s) - 0.02);
    }
    // The values right of the captions, and the footer ending at 7.5.
    layout.ends.push_back(7.5);
    layout.aligned = [](double x, double y) { return (x > 2.5 && y > 1.1) || y > 10.1; };

    const ReportDecor decor{"KORVA", nullptr, nullptr, 732453, "Summary of Input Data"};
    check(render([&](TKpPrintObject& po) { return PrintInputSummary(po, scenarios, decor); }),
          layout);
}

TEST_F(ReportReplay, RationSummaryKeepsItsLinesAndPlacesAtEveryZoomAndOnPaper) {
    PageLayout layout;
    const double right = RationSummaryColumnEdge(11);
    for (int k = 0; k <= 9; ++k) {
        layout.horizontal.push_back({RationSummaryRowBase(k) - 0.02, 0.9, right});
    }
    layout.vertical = {{0.9, 1.63, 4.78}, {2.7, 1.63, 4.78}};
    for (int k = 2; k <= 11; ++k) {
        layout.vertical.push_back({RationSummaryColumnEdge(k), 1.63, 4.78});
        layout.ends.push_back(RationSummaryColumnEdge(k) - 0.02);
    }
    // Names, the price heading, the stage captions, the unit note and the footer.
    for (double end : {2.65, 3.75, 6.35, 9.05, 5.5, 10.0}) {
        layout.ends.push_back(end);
    }
    layout.aligned = [](double, double y) { return (y > 1.3 && y < 5.2) || y > 7.8; };

    const ReportDecor decor{"Ration Table", nullptr, nullptr, 732453, "Summary of Ration"};
    check(render([&](TKpPrintObject& po) { return PrintRationSummary(po, rations, decor); }),
          layout);
}

TEST_F(ReportReplay, ScenarioAnalysisKeepsItsLinesAndPlacesAtEveryZoomAndOnPaper) {
    ScenarioResults results{6};
    TSimChart chart{results};
    AnalysisTable table;
    const char* cells[] = {"5/22/2006", "350",    "1.31",   "5/7/2007", "$1.011",
                           "$.840",     "378.88", "63.66%", "209.66%",  "43.24%",
                           "151.86%",   "0.00%",  "0.00%"};
    for (int c = 1; c <= 4; ++c) {
        for (int r = 3; r <= 15; ++r) {
            table.setCell(c, r, cells[r - 3]);
        }
        SimulationResult result;
        for (int q = 1; q <= ProfilePointCount; ++q) {
            result.profileB[static_cast<std::size_t>(q)] = 40.0 * c + 300.0 * q / ProfilePointCount;
        }
        result.iterations = 10000;
        results.store(c, result);
    }

    PageLayout layout;
    for (double y : {1.17, 1.35, 1.89, 4.23}) {
        layout.horizontal.push_back({y, 0.9, 10.0});
    }
    for (int r = 3; r <= 15; ++r) {
        layout.horizontal.push_back({AnalysisReportRowY(r) - 0.03, 0.9, 10.0});
    }
    layout.vertical.push_back({0.9, 1.17, 4.23});
    for (int k = 1; k <= 7; ++k) {
        layout.vertical.push_back({AnalysisReportColumnLeft(k), 1.17, 4.23});
        if (k >= 2) {
            layout.ends.push_back(AnalysisReportColumnLeft(k) - 0.15);
        }
    }
    // The scenarios' cells, and the footer ending at 10.
    layout.ends.push_back(10.0);
    layout.aligned = [](double x, double y) {
        return (x > 3.25 && y > 1.9 && y < 4.2) || y > 7.95;
    };

    const ReportDecor decor{"KORVA", nullptr, nullptr, 732453, "Scenario Analysis"};
    check(render([&](TKpPrintObject& po) {
              return PrintScenarioAnalysis(po, table, chart, decor, FormatSettings{});
          }),
          layout);
}

} // namespace
} // namespace korva
