// The text tables of the run commands: columns as wide as their widest cell, flush as asked,
// two spaces apart, no blanks at a line's end.
#include "cli/text_table.h"

#include <gtest/gtest.h>

namespace korva::cli {
namespace {

TEST(TextTableTest, ColumnsAreFlushAsAskedAndLinesEndAtTheirLastCharacter) {
    const std::vector<std::vector<std::string>> rows{
        {"Price", "Stem", "ROE"}, {"Barley Price", "BPrice", "215.67 %"}, {"Basis", "", "9 %"}};
    EXPECT_EQ(TextTable(rows, {Flush::Left, Flush::Left}, "  "),
              "  Price         Stem         ROE\n"
              "  Barley Price  BPrice  215.67 %\n"
              "  Basis                      9 %\n");
    // A last column flush left, and a short row: nothing trails.
    EXPECT_EQ(TextTable({{"a", "bb"}, {"ccc"}}, {Flush::Right, Flush::Left}), "  a  bb\nccc\n");
}

} // namespace
} // namespace korva::cli
