#pragma once
// The tables the run commands print as text: columns as wide as their widest cell, each flush
// left or flush right, two spaces between columns, blanks at a line's end left off.

#include <string>
#include <string_view>
#include <vector>

namespace korva::cli {

enum class Flush { Left, Right };

// `rows` as lines, each begun with `indent` and ended with a line break. `flush[c]` places the
// cells of column c; a column beyond the list is flush right.
std::string TextTable(const std::vector<std::vector<std::string>>& rows,
                      const std::vector<Flush>& flush, std::string_view indent = {});

} // namespace korva::cli
