#include "data/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace korva {
namespace {

// The magnitude of a value as decimal digits: intDigits without leading zeros ("" for zero),
// fracDigits exactly `decimals` long.
struct DecimalDigits {
    std::string intDigits;
    std::string fracDigits;
};

// Rounds |value| to `decimals` places, halves away from zero, working on the value's 15
// significant digits so that decimal fractions round as they read.
DecimalDigits RoundToDecimals(double magnitude, int decimals) {
    // to_chars rather than printf: the program's C locale may have been changed by the toolkit.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf - 1, magnitude, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    // buf = "d.dddddddddddddde+XX"
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    int pointPos = exponent + 1; // digits before the decimal point
    if (magnitude == 0.0) {
        digits.assign(1, '0'); // not = "0": a false -Wrestrict of GCC 12 at -O3
        pointPos = 1;
    }

    const int keep = pointPos + decimals; // significant digits that survive
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    } else {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    }

    DecimalDigits out;
    // Place the digit string around the decimal point.
    const int total = static_cast<int>(digits.size());
    for (int i = 0; i < pointPos; ++i)
        out.intDigits.push_back(i < total ? digits[static_cast<std::size_t>(i)] : '0');
    for (int i = pointPos; i < pointPos + decimals; ++i)
        out.fracDigits.push_back(i >= 0 && i < total ? digits[static_cast<std::size_t>(i)] : '0');
    const auto firstNonZero = out.intDigits.find_first_not_of('0');
    out.intDigits = firstNonZero == std::string::npos ? "" : out.intDigits.substr(firstNonZero);
    return out;
}

// One section of a pattern, split into its roles.
struct Section {
    std::string prefix;      // literals before the first integer digit
    std::string intLiterals; // literals between the integer digits, shown after them
    int intPlaceholders = 0; // "0" and "#" before the point
    int minIntDigits = 0;    // from the first "0" before the point
    bool grouping = false;   // a "," before the point
    bool hasPoint = false;
    // After the point: placeholders and literals in order; '\0' marks a placeholder.
    std::vector<std::string> fracItems;
    int maxDecimals = 0;
    int minDecimals = 0;
    std::string suffix; // literals after the last placeholder when there is no point
};

std::vector<std::string> SplitSections(std::string_view pattern) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : pattern) {
        if (quote) {
            if (c == quote)
                quote = 0;
            sections.back().push_back(c);
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back().push_back(c);
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back().push_back(c);
        }
    }
    return sections;
}

Section ParseSection(std::string_view text) {
    Section s;
    bool afterPoint = false;
    bool seenIntDigit = false;
    int firstZero = -1;
    std::string pendingLiteral; // literals after the point not yet attached to a placeholder
    auto addLiteral = [&](std::string_view lit) {
        if (afterPoint)
            s.fracItems.emplace_back(lit);
        else if (seenIntDigit)
            s.intLiterals.append(lit);
        else
            s.prefix.append(lit);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = text.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            addLiteral(text.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                s.fracItems.emplace_back(1, '\0');
                ++s.maxDecimals;
                if (c == '0')
                    s.minDecimals = s.maxDecimals;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = s.intPlaceholders;
                ++s.intPlaceholders;
                seenIntDigit = true;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            s.hasPoint = true;
        } else if (c == ',' && !afterPoint) {
            s.grouping = true;
        } else {
            addLiteral(std::string_view(&text[i], 1));
        }
    }
    s.minIntDigits = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
    // Literals between the integer digits and a missing point belong after the number.
    if (!s.hasPoint) {
        s.suffix = s.intLiterals;
        s.intLiterals.clear();
    }
    return s;
}

bool HasPlaceholder(const std::string& section) {
    return section.find_first_of("0#") != std::string::npos;
}

std::string Group(const std::string& digits, char separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out.push_back(separator);
    }
    return out;
}

std::string FormatSection(const Section& s, double magnitude, bool minus, char decimalSeparator,
                          char thousandSeparator) {
    const DecimalDigits d = RoundToDecimals(magnitude, s.maxDecimals);
    std::string intDigits = d.intDigits;
    if (static_cast<int>(intDigits.size()) < s.minIntDigits)
        intDigits.insert(0, static_cast<std::size_t>(s.minIntDigits) - intDigits.size(), '0');
    std::string frac = d.fracDigits;
    while (static_cast<int>(frac.size()) > s.minDecimals && !frac.empty() && frac.back() == '0')
        frac.pop_back();

    // A value that shows no non-zero digit carries no sign.
    const bool showsNonZero = d.intDigits.find_first_not_of('0') != std::string::npos ||
                              d.fracDigits.find_first_not_of('0') != std::string::npos;

    std::string out;
    if (minus && showsNonZero)
        out.push_back('-');
    out += s.prefix;
    if (s.intPlaceholders > 0 || !intDigits.empty())
        out += s.grouping ? Group(intDigits, thousandSeparator) : intDigits;
    out += s.intLiterals;
    if (s.hasPoint) {
        if (!frac.empty())
            out.push_back(decimalSeparator);
        std::size_t used = 0;
        for (const std::string& item : s.fracItems) {
            if (item.size() == 1 && item[0] == '\0') {
                if (used < frac.size())
                    out.push_back(frac[used]);
                ++used;
            } else {
                out += item;
            }
        }
    }
    out += s.suffix;
    return out;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double value, char decimalSeparator,
                        char thousandSeparator) {
    if (thousandSeparator == 0)
        thousandSeparator = decimalSeparator == ',' ? '.' : ',';
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const std::vector<std::string> sections = SplitSections(pattern);
    // Beyond 18 integer digits a pattern makes no sense; show the general form.
    if (std::fabs(value) >= 1e18)
        return FormatGeneral(value, decimalSeparator);

    auto usable = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
    std::size_t chosen = 0;
    bool minus = false;
    if (value == 0.0) {
        chosen = usable(2) ? 2 : 0;
    } else if (value < 0) {
        if (usable(1))
            chosen = 1;
        else
            minus = true;
    }
    const std::string& text = sections[chosen];
    if (!HasPlaceholder(text) && chosen != 0) {
        // A section of literals only ("zero") shows as it stands.
        return ParseSection(text).prefix;
    }
    return FormatSection(ParseSection(text), std::fabs(value), minus, decimalSeparator,
                         thousandSeparator);
}

std::string FormatGeneral(double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, res.ptr);
    // The exponent comes as "e+20" / "e-07": show it as "E20" / "E-7".
    const std::size_t e = text.find('e');
    std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
    std::string exponent;
    if (e != std::string::npos) {
        const int exp = std::atoi(text.c_str() + e + 1);
        // Appended rather than "E" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
        exponent.assign(1, 'E').append(std::to_string(exp));
    }
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    for (char& c : mantissa) {
        if (c == '.')
            c = decimalSeparator;
    }
    return mantissa + exponent;
}

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<double> ParseDouble(std::string_view text, char decimalSeparator) {
    text = Trim(text);
    std::string normal;
    std::size_t i = 0;
    auto digitsFrom = [&](std::size_t& k) {
        const std::size_t start = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            normal.push_back(text[k++]);
        return k - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        normal.push_back(text[i++]);
    std::size_t mantissaDigits = digitsFrom(i);
    if (i < text.size() && text[i] == decimalSeparator) {
        normal.push_back('.');
        ++i;
        mantissaDigits += digitsFrom(i);
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal.push_back(text[i++]);
        if (digitsFrom(i) == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // from_chars takes no leading '+' and ignores the C locale.
    std::string_view digits = normal;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseSeedText(std::string_view text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace korva
