/*
 * Works in two passes, since a cell can be padded only once the widest cell of its column is
 * known.
 */
#include "cli/text_table.h"

#include <algorithm>
#include <cstddef>

namespace korva::cli {

std::string TextTable(const std::vector<std::vector<std::string>>& rows,
                      const std::vector<Flush>& flush, std::string_view indent) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length: the widths grow to the longest row, and a new column starts
        // at 0.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line(indent);
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += "  ";
            const std::string pad(widths[c] - row[c].size(), ' ');
            const bool left = c < flush.size() && flush[c] == Flush::Left;
            line += left ? row[c] + pad : pad + row[c];
        }
        // Takes off the padding after a last cell that is flush left; a row without cells loses a
        // blank indent too.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + '\n';
    }
    return text;
}

} // namespace korva::cli
