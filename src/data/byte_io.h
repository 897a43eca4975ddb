#pragma once
// Little-endian reading and writing of the scenario data file's bytes. The reader checks every
// read against the bytes that remain, so no count or length in a damaged file can make it read
// past the end or allocate more than the file holds.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// A file or packet that does not hold what it should; what() says what is wrong.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f64(double v);
    void raw(std::span<const std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    void raw(std::string_view text);
    // An unsigned value in `width` bytes (1, 2 or 4).
    void unsignedOfWidth(std::uint32_t v, int width);
    // A name as one length byte and its characters (at most 255).
    void shortName(std::string_view name);

    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    // `what` names the data in error messages ("the ration table's packet").
    ByteReader(std::span<const std::uint8_t> data, std::string what)
        : data_(data), what_(std::move(what)) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64();
    std::span<const std::uint8_t> take(std::size_t count);
    void skip(std::size_t count) { take(count); }
    // An unsigned value in `width` bytes (1, 2, 4; 8 when it fits 32 bits).
    std::uint32_t unsignedOfWidth(std::size_t width);
    std::string shortName();

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    const std::string& what() const { return what_; }

    // Throws FormatError("<what> <message>").
    [[noreturn]] void fail(const std::string& message) const;

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::string what_;
};

} // namespace korva
