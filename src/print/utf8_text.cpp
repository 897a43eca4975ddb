/*
 * Turns UTF-8 bytes into one 32-bit element per code point and back, with no state kept between
 * calls. Decoding accepts malformed input, but what it replaces is lost, so encoding the result
 * does not restore such bytes. Cutting a text builds on both directions.
 */
#include "print/utf8_text.h"

namespace korva {

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = -1; // continuation bytes that follow; -1 marks a byte that cannot lead
        char32_t code = lead;
        if (lead < 0x80) {
            extra = 0;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            code = lead & 0x07;
        }
        // The last continuation byte lies at i + extra and must be inside the text. A text ending
        // in E2 82 fails here, as 0 + 2 is not below 2, and gives two U+FFFD.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; k <= extra && valid; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Six bits join per continuation byte: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            out.push_back(0xFFFD); // a malformed byte stands for itself as a replacement
            // Skipping one byte, not the whole announced length, keeps a good character that
            // follows a broken lead.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string leftChars(const std::string& text, std::size_t maxChars) {
    const std::u32string chars = decodeUtf8(text);
    if (chars.size() <= maxChars) {
        // A text short enough keeps its bytes, malformed ones included.
        return text;
    }
    return encodeUtf8(chars.substr(0, maxChars));
}

} // namespace korva
