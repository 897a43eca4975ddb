/*
 * Keeps a settings text as a list of lines, each with its raw text and the names and value that
 * Classify draws from it. Parse refuses the whole text at the first line it cannot place, so value
 * and setValue can take a line that begins with "[" for a complete heading. Both walk the lines
 * from the top and treat sections of the same name as one. The raw texts are what text joins
 * again, so setValue must change a line's text together with its value.
 */
#include "data/ini_text.h"

#include <algorithm>
#include <cctype>

namespace korva {

namespace {

std::string Trimmed(std::string_view text) {
    // The carriage return counts as blank, so lines ended by "\r\n" read the same; the stored raw
    // text keeps it.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative char values, which bytes above 0x7F can be.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the bytes are well-formed UTF-8 (plain ASCII included).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t follow = 0;
        // Bytes 0x80 to 0xC1 cannot begin a character: they are continuation bytes or would start
        // an overlong form.
        if (lead < 0x80)
            follow = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            follow = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            follow = 3;
        else
            return false;
        // The text ends inside a character; this must be known before the loop below reads text[i
        // + k].
        if (i + follow >= text.size() && follow > 0)
            return false;
        for (std::size_t k = 1; k <= follow; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

} // namespace

IniText::Found IniText::Classify(Line& line) {
    const std::string content = Trimmed(line.text);
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return Found::Other;
    if (content.front() == '[') {
        // As usual for INI files, whatever follows the closing bracket is not looked at.
        const auto close = content.find(']');
        // An unclosed bracket counts as Other, which makes Parse refuse the text.
        if (close == std::string::npos)
            return Found::Other;
        line.section = Trimmed(std::string_view(content).substr(1, close - 1));
        return Found::Heading;
    }
    // The first "=" splits the line, so "a=b=c" is key a with value "b=c". A line with nothing
    // before the "=" is no entry, so an entry's key is never empty, and the searches skip other
    // lines by their empty key.
    const auto equals = content.find('=');
    if (equals == std::string::npos || equals == 0)
        return Found::Other;
    line.key = Trimmed(std::string_view(content).substr(0, equals));
    std::string value = Trimmed(std::string_view(content).substr(equals + 1));
    // One pair of quotes comes off after the trimming, so blanks inside the quotes survive.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    line.value = value;
    return Found::Entry;
}

std::optional<IniText> IniText::Parse(std::string_view text, std::string* problem) {
    const auto refuse = [problem](std::string why) {
        if (problem != nullptr)
            *problem = std::move(why);
        return std::nullopt;
    };
    if (text.size() > kMaxSize)
        return refuse("it is too large to be a settings file");
    if (text.find('\0') != std::string_view::npos || !IsUtf8(text))
        return refuse("it does not hold text");
    IniText ini;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        Line line{std::string(text.substr(start, end - start)), {}, {}, {}};
        const Found found = Classify(line);
        const std::string content = Trimmed(line.text);
        // Other covers comments and blank lines too, so they are told apart from malformed lines
        // here.
        const bool ignorable = content.empty() || content.front() == ';' || content.front() == '#';
        if (found == Found::Other && !ignorable)
            return refuse("line " + std::to_string(lineNumber) +
                          " is neither a [section] heading nor a name=value setting");
        ini.lines_.push_back(std::move(line));
        start = end + 1;
    }
    return ini;
}

bool IniText::IsHeading(const Line& line) {
    return Trimmed(line.text).starts_with('[');
}

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    // Keys above the first heading belong to no section and are not found.
    bool inSection = false;
    for (const Line& line : lines_) {
        if (IsHeading(line))
            inSection = SameName(line.section, section);
        else if (inSection && !line.key.empty() && SameName(line.key, key))
            return line.value;
    }
    return std::nullopt;
}

void IniText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    std::optional<std::size_t> firstSectionEnd;
    bool inSection = false;
    // Runs one step past the last line, so that the end of the text closes the last section as a
    // heading would.
    for (std::size_t i = 0; i <= lines_.size(); ++i) {
        const bool atEnd = i == lines_.size();
        if (atEnd || IsHeading(lines_[i])) {
            // Noted but not used yet: a later section of the same name may still hold the key.
            if (inSection && !firstSectionEnd)
                firstSectionEnd = i;
            if (!atEnd)
                inSection = SameName(lines_[i].section, section);
        } else if (inSection && !lines_[i].key.empty() && SameName(lines_[i].key, key)) {
            Line& line = lines_[i];
            line.value = std::string(value);
            line.text = line.key + "=" + line.value;
            return;
        }
    }
    Line entry{
        std::string(key) + "=" + std::string(value), {}, std::string(key), std::string(value)};
    if (!firstSectionEnd) {
        if (!lines_.empty() && !Trimmed(lines_.back().text).empty())
            lines_.push_back({});
        // Appended piece by piece: GCC 12 at -O3 mistakes "literal" + std::string for an
        // overlapping copy (a false -Wrestrict).
        std::string heading(1, '[');
        heading.append(section).append("]");
        lines_.push_back({std::move(heading), std::string(section), {}, {}});
        lines_.push_back(std::move(entry));
        return;
    }
    // After the section's last line, before the blank lines that set it off from the next.
    std::size_t at = *firstSectionEnd;
    // With the lines "[a]", "x=1", "" and "[b]", section a ends at index 3 and the entry goes in
    // at index 2.
    while (at > 0 && !IsHeading(lines_[at - 1]) && Trimmed(lines_[at - 1].text).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

std::string IniText::text() const {
    std::string out;
    for (const Line& line : lines_)
        out += line.text + "\n";
    return out;
}

} // namespace korva
