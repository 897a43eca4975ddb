#pragma once
// Names for the cases of a parameterised test, so that ctest and a failure say which case it is
// ("Cases/FeedlotModelRefusal.NamesTheCauseInTheUsersWords/DLFinish_100") instead of printing
// the case's bytes. A test name may hold only letters, digits and underscores.

#include <cctype>
#include <string>
#include <string_view>

namespace korva::test {

// `text` with every run of other characters turned into one underscore ("-" read as "minus");
// "case_" + index for a text with nothing left, and the index appended when asked, so that names
// stay unique.
inline std::string CaseName(std::string_view text, std::size_t index, bool withIndex = false) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        } else if (c == '-') {
            name += "minus";
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    // A name of digits alone would read as gtest's own numbering, which ctest replaces with the
    // case's bytes.
    if (name.empty()) {
        name = "case";
        withIndex = true;
    }
    if (withIndex) {
        name += "_" + std::to_string(index);
    }
    return name;
}

} // namespace korva::test
