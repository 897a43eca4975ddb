#pragma once
// The text of an INI settings file: "[Section]" headings, "key=value" lines, blank lines and
// comments (";" or "#"). Section and key names are matched without regard to case, as the usual
// INI form does. Changing a value keeps every other line as the user wrote it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

class IniText {
public:
    // Settings files are a few lines; anything this large is not one.
    static constexpr std::size_t kMaxSize = std::size_t{64} * 1024;

    // Nothing when the text is not a settings file: too large, a zero byte, text that is not
    // UTF-8, or a line that is neither a heading, a "key=value" line, a comment nor blank.
    // `problem`, when given, then says which ("line 3 is neither ...").
    static std::optional<IniText> Parse(std::string_view text, std::string* problem = nullptr);

    // The value of the first `key` in the first section called `section`, blanks around it
    // removed; nothing when there is no such key.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Sets the first such key's value; a missing key is added at the end of its section, a
    // missing section at the end of the text.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, each line ended by "\n".
    std::string text() const;

private:
    struct Line {
        std::string text;
        std::string section; // the heading's name on a heading line
        std::string key;     // the key on a "key=value" line
        std::string value;
    };
    enum class Found { Heading, Entry, Other };
    static Found Classify(Line& line);
    static bool IsHeading(const Line& line);

    std::vector<Line> lines_;
};

} // namespace korva
