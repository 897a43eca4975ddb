#pragma once
// A print object recording on the fake platform, and the records it made.

#include "fake_surface.h"
#include "print/print_object.h"
#include "record_text.h"

#include <gtest/gtest.h>

namespace korva::test {

class Recording : public ::testing::Test {
protected:
    FakePlatform platform;
    TKpPrintObject po{&platform};

    void start() {
        po.ShowProgress = false;
        ASSERT_TRUE(po.Start());
    }
    TKpPageList& page(int n = 1) { return *po.Document().ActivePages->GetPage(n); }
    // Records after Start's own on page 1 (the margins and the paging switch), all on others.
    std::vector<std::string> recorded(int n = 1) { return describeFrom(page(n), n == 1 ? 3 : 1); }
};

} // namespace korva::test
