/*
 * Writes and reads binary values, with the lowest byte of a number first. The writer's multi-byte
 * numbers go out through u8, while the reader's methods all draw on take, which holds the bounds
 * check and moves the position. A read that cannot be met ends in fail, whose FormatError begins
 * with the name given to the reader.
 */
#include "data/byte_io.h"

#include <bit>
#include <cstring>

namespace korva {

void ByteWriter::u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        u8(static_cast<std::uint8_t>(v >> shift));
}

void ByteWriter::f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int shift = 0; shift < 64; shift += 8)
        u8(static_cast<std::uint8_t>(bits >> shift));
}

void ByteWriter::raw(std::string_view text) {
    for (char c : text)
        u8(static_cast<std::uint8_t>(c));
}

void ByteWriter::unsignedOfWidth(std::uint32_t v, int width) {
    // Shifting a 32-bit value by 32 or more is undefined, so bytes past the fourth are written as
    // 0. A narrow width drops the high bytes: 300 in one byte becomes 44.
    for (int i = 0; i < width; ++i)
        u8(i < 4 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
}

void ByteWriter::shortName(std::string_view name) {
    if (name.size() > 255)
        name = name.substr(0, 255);
    u8(static_cast<std::uint8_t>(name.size()));
    raw(name);
}

std::span<const std::uint8_t> ByteReader::take(std::size_t count) {
    // Compared with what remains and not as pos_ + count, which could wrap around for a huge
    // count.
    if (count > remaining())
        fail("ends early: " + std::to_string(count) + " bytes needed at offset " +
             std::to_string(pos_) + ", " + std::to_string(remaining()) + " left");
    const auto part = data_.subspan(pos_, count);
    pos_ += count;
    return part;
}

std::uint8_t ByteReader::u8() {
    return take(1)[0];
}

std::uint16_t ByteReader::u16() {
    const auto b = take(2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ByteReader::u32() {
    const auto b = take(4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

double ByteReader::f64() {
    const auto b = take(8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[static_cast<std::size_t>(i)];
    return std::bit_cast<double>(bits);
}

std::uint32_t ByteReader::unsignedOfWidth(std::size_t width) {
    const std::size_t start = pos_;
    const auto b = take(width);
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | b[i];
    // A width above 8 is refused whatever the value, because the loop has by then shifted the top
    // bytes out of the 64 bits.
    if (width > 8 || value > 0xFFFFFFFFu)
        fail("holds a length at offset " + std::to_string(start) + " that is too large");
    return static_cast<std::uint32_t>(value);
}

std::string ByteReader::shortName() {
    const std::uint8_t n = u8();
    const auto b = take(n);
    return std::string(b.begin(), b.end());
}

void ByteReader::fail(const std::string& message) const {
    throw FormatError(what_ + " " + message);
}

} // namespace korva
