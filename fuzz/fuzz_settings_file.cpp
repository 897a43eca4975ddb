// libFuzzer target for the settings file reader. No text may crash it or hang it; whatever it
// accepts must take a changed value and read back with that value, still a settings file.

#include "data/ini_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korva::IniText;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ini = IniText::Parse(text);
    if (!ini)
        return 0;
    (void)ini->value("Section1", "NotShowWelcomeForm");
    (void)ini->value("", "");

    ini->setValue("Section1", "NotShowWelcomeForm", "1");
    const auto again = IniText::Parse(ini->text());
    Check(again.has_value());
    Check(again->value("SECTION1", "notshowwelcomeform") == "1");
    Check(again->text() == ini->text());
    return 0;
}
