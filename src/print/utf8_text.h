#pragma once
// Character-wise handling of UTF-8 text, so that wrapping and cutting never split a character.

#include <string>

namespace korva {

std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);
// The first `maxChars` characters of a UTF-8 text.
std::string leftChars(const std::string& text, std::size_t maxChars);

} // namespace korva
