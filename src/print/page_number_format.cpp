/*
 * Expands a printf-style text holding one integer placeholder by scanning it once from left to
 * right. Plain characters are copied through, while a placeholder is split into alignment, width,
 * precision and type before its digits are built and padded. Nothing is kept between calls, and a
 * rejected format ends in an exception, so no partial text is returned.
 */
#include "print/page_number_format.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace korva {

std::string FormatPageNumber(const std::string& format, int number) {
    std::string out;
    bool used = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            out += '%';
            i = j + 1;
            continue;
        }
        const bool leftAlign = j < format.size() && format[j] == '-';
        if (leftAlign) {
            ++j;
        }
        int width = 0;
        // The bound is tested before a digit is added, so a width can reach 9999. In "%12345d" the
        // loop stops at 1234 and the 5 is then taken for the type, which throws.
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) != 0 &&
               width < 1000) {
            width = width * 10 + (format[j] - '0');
            ++j;
        }
        int precision = -1;
        if (j < format.size() && format[j] == '.') {
            precision = 0;
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) != 0 &&
                   precision < 1000) {
                precision = precision * 10 + (format[j] - '0');
                ++j;
            }
        }
        if (j >= format.size()) {
            throw std::invalid_argument("Format '" + format +
                                        "' invalid or incompatible with argument");
        }
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[j])));
        if (used || (type != 'd' && type != 'u' && type != 'x')) {
            throw std::invalid_argument("Format '" + format +
                                        "' invalid or incompatible with argument");
        }
        used = true;
        std::string digits;
        if (type == 'x') {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(number));
            digits = buffer;
        } else if (type == 'u') {
            digits = std::to_string(static_cast<unsigned>(number));
        } else {
            // Widening before the negation lets even the lowest int become positive without
            // overflow. The sign is put back after the zeros.
            digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
        }
        // Zeros go in before the sign and spaces after it: -5 with "%6.3d" becomes 005, then -005,
        // then gets two leading spaces.
        if (precision > static_cast<int>(digits.size())) {
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        }
        if (type == 'd' && number < 0) {
            digits.insert(0, 1, '-');
        }
        if (width > static_cast<int>(digits.size())) {
            const std::string pad(static_cast<std::size_t>(width) - digits.size(), ' ');
            if (leftAlign) {
                digits += pad;
            } else {
                digits.insert(0, pad);
            }
        }
        out += digits;
        i = j + 1;
    }
    return out;
}

} // namespace korva
