/*
 * Turns captions written for the eye into text to be read aloud. SpokenText cleans a single
 * caption; SpokenCaption cleans several, splits off their units and puts those after the joined
 * words; SpokenCell joins column, row and value with commas.
 */
#include "data/spoken_caption.h"

#include <algorithm>

namespace korva {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Splits "Rent ($/hd/mo)" into "Rent" and "($/hd/mo)"; a caption without a unit at its end keeps
// everything in `words`.
void SplitUnit(const std::string& spoken, std::string& words, std::string& unit) {
    // Only the last parenthesis counts, and only when the text ends in ")". A caption that is just
    // "(lb)" leaves words empty.
    words = spoken;
    unit.clear();
    if (spoken.empty() || spoken.back() != ')')
        return;
    const std::size_t open = spoken.rfind('(');
    if (open == std::string::npos)
        return;
    unit = spoken.substr(open);
    words = spoken.substr(0, open);
    while (!words.empty() && IsBlank(words.back()))
        words.pop_back();
}

// Skips empty parts together with their separator, so no double blanks or stray commas arise.
void Append(std::string& to, std::string_view part, std::string_view separator) {
    if (part.empty())
        return;
    if (!to.empty())
        to += separator;
    to += part;
}

} // namespace

std::string SpokenText(std::string_view caption) {
    std::string spoken;
    bool blank = false;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        if (c == '&') {
            // "&&" shows one "&"; a single "&" only marks the next letter as the key.
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                ++i;
            else
                continue;
        }
        if (IsBlank(c)) {
            // A blank is only remembered here and written before the next visible character.
            // Leading blanks vanish, and "Print\n Scenario" gets a single space.
            blank = !spoken.empty();
            continue;
        }
        if (blank)
            spoken += ' ';
        blank = false;
        spoken += c;
    }
    while (!spoken.empty() && (spoken.back() == ':' || IsBlank(spoken.back())))
        spoken.pop_back();
    return spoken;
}

std::string SpokenCaption(const std::vector<std::string_view>& captions) {
    std::string name;
    std::vector<std::string> units;
    for (const std::string_view caption : captions) {
        std::string words, unit;
        SplitUnit(SpokenText(caption), words, unit);
        Append(name, words, " ");
        // Units keep the order of first appearance, and a repeated one is dropped.
        if (!unit.empty() && std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    }
    for (const std::string& unit : units)
        Append(name, unit, " ");
    return name;
}

std::string SpokenCell(std::string_view column, std::string_view row, std::string_view value) {
    std::string spoken;
    Append(spoken, SpokenText(column), ", ");
    Append(spoken, SpokenText(row), ", ");
    const std::string shown = SpokenText(value);
    // A value counts as empty after cleaning, so one made only of spaces also reads "blank".
    Append(spoken, shown.empty() ? std::string_view("blank") : std::string_view(shown), ", ");
    return spoken;
}

} // namespace korva
