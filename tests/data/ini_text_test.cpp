/*
 * Checks how settings text is parsed, searched and changed. `Parse` either gives an `IniText` or
 * nothing together with a reason, `value` looks up a key within a section, and `setValue` changes
 * the held text, which `text` returns. The tests compare whole texts and messages, so line breaks
 * and wording count as well.
 */
#include "data/ini_text.h"

#include <gtest/gtest.h>

namespace {

using korva::IniText;

TEST(IniTextTest, ValuesAreFoundWithoutRegardToCase) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* expected; // nullptr: no value
    } cases[] = {
        {"[Section1]\nNotShowWelcomeForm=1\n", "Section1", "NotShowWelcomeForm", "1"},
        {"[section1]\nnotshowwelcomeform=1\n", "Section1", "NotShowWelcomeForm", "1"},
        {"[SECTION1]\r\n  NOTSHOWWELCOMEFORM = 0 \r\n", "Section1", "NotShowWelcomeForm", "0"},
        {"; comment\n# other\n\n[ Section1 ]\nKey=\"quoted value\"\n", "Section1", "Key",
         "quoted value"},
        {"[Other]\nKey=1\n[Section1]\nKey=2\n", "Section1", "Key", "2"},
        {"[Section1]\nKey=first\nKey=second\n", "Section1", "Key", "first"},
        {"[Section1]\nOther=1\n", "Section1", "Key", nullptr},
        {"Key=1\n[Section1]\n", "Section1", "Key", nullptr}, // outside any section
        {"", "Section1", "Key", nullptr},
        {"[Section1]\nKey=a=b\n", "Section1", "Key", "a=b"},
        {"[Section1] ; what follows the bracket\nKey=3\n", "Section1", "Key", "3"},
    };
    // Where a key occurs twice the first one wins, and only the first equals sign divides name
    // from value, so "Key=a=b" gives "a=b".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ini = IniText::Parse(c.text);
        ASSERT_TRUE(ini.has_value());
        const auto value = ini->value(c.section, c.key);
        if (c.expected == nullptr)
            EXPECT_FALSE(value.has_value());
        else
            EXPECT_EQ(value.value_or("(none)"), c.expected);
    }
}

TEST(IniTextTest, TextThatIsNotASettingsFileIsRefusedWithTheReason) {
    const std::string notSettings = "is neither a [section] heading nor a name=value setting";
    // The text with a zero byte needs its length given, since a string made from the literal alone
    // would end at that byte. Comment lines and blank lines count towards the line number in the
    // reason. The oversized text consists of comment signs, so that its size is the only ground
    // for refusing it.
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {std::string("[Section1]\nKey=1\0garbage", 21), "it does not hold text"},
        {"\x89PNG\r\n\x1a\n", "it does not hold text"}, // not UTF-8
        {"[Section1]\nthis line is no setting\n", "line 2 " + notSettings},
        {"; ok\n\n[Section1\nKey=1\n", "line 3 " + notSettings}, // an unclosed heading
        {"=1\n", "line 1 " + notSettings},                       // a value without a name
        {std::string(IniText::kMaxSize + 1, '#'), "it is too large to be a settings file"},
    };
    for (const auto& c : cases) {
        // The start of the text is enough to name the case and keeps the oversized one out of the
        // log.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string problem;
        EXPECT_FALSE(IniText::Parse(c.text, &problem).has_value());
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(IniTextTest, SettingAValueKeepsEveryOtherLine) {
    // A replaced line is written anew, without its old blanks and carriage return. A new key goes
    // after the last setting of its section, before the blank line, and a missing section is added
    // at the end.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[Section1]\nNotShowWelcomeForm=1\n"},
        {"[section1]\r\nnotshowwelcomeform = 0\r\nOther=x\n",
         "[section1]\r\nnotshowwelcomeform=1\nOther=x\n"},
        {"; mine\n[Exchange]\nHost=example.com\n",
         "; mine\n[Exchange]\nHost=example.com\n\n[Section1]\nNotShowWelcomeForm=1\n"},
        {"[Section1]\nOther=x\n\n[Exchange]\nHost=h\n",
         "[Section1]\nOther=x\nNotShowWelcomeForm=1\n\n[Exchange]\nHost=h\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        auto ini = IniText::Parse(c.before);
        ASSERT_TRUE(ini.has_value());
        ini->setValue("Section1", "NotShowWelcomeForm", "1");
        EXPECT_EQ(ini->text(), c.after);
        // The changed text must itself be readable, and the value must be found under names in
        // another case.
        const auto again = IniText::Parse(ini->text());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->value("SECTION1", "notshowwelcomeform").value_or(""), "1");
    }
}

} // namespace
