#pragma once
// What the tests of the report views (risk drivers, marketing plans) share: a fake print
// platform whose preview keeps the pages, the decor of a report titled as the view, and the
// reading of a row of texts.

#include "fake_print_platform.h"
#include "print/print_object.h"
#include "recorded_page.h"
#include "reports/report_decor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva::test {

class ReportPagesFixture : public ::testing::Test {
protected:
    explicit ReportPagesFixture(const char* title) : decor{title, &maker, nullptr, 732453, title} {}

    // The pages the preview was given when `print` printed into a print object.
    template <class Print> std::vector<RecordedPage> printedPages(Print&& print) {
        TKpPrintObject po(&platform);
        EXPECT_TRUE(print(po));
        std::vector<RecordedPage> pages;
        if (!platform.shown.pages) {
            ADD_FAILURE() << "no preview";
            return pages;
        }
        for (int p = 1; p <= platform.shown.pages->Count(); ++p) {
            pages.push_back(ReadPage(*platform.shown.pages->GetPage(p)));
        }
        return pages;
    }

    // The texts written at height y, left to right as written.
    static std::vector<std::string> Row(const RecordedPage& page, double y) {
        std::vector<std::string> texts;
        for (const PageText& t : page.textsAt(y)) {
            texts.push_back(t.text);
        }
        return texts;
    }

    FakePrintPlatform platform;
    FormatSettings format;
    FakePicture maker;
    ReportDecor decor;
};

} // namespace korva::test
