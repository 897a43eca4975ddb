/*
 * Serialises a RecordSet into one byte packet: a fixed header, a descriptor per field, table-wide
 * parameters, then the records. WritePacket appends everything to a single ByteWriter in exactly
 * that order and hands fields and values to the small helpers. The header holds the offset of the
 * first record, which is known only after the descriptors and parameters, so that slot is reserved
 * and patched later. Each record starts with a status byte and packed null flags, followed by the
 * values that are not null.
 */
#include "data/byte_io.h"
#include "data/data_packet.h"
#include "data/windows1252.h"

#include <limits>
#include <stdexcept>

namespace korva {
namespace {

using namespace packet;

// Writes only the name, length and type. The caller must append the data itself straight
// afterwards, or the next item is read as this parameter's value.
void WriteParameterHead(ByteWriter& w, std::string_view name, std::uint16_t length,
                        std::uint16_t type) {
    w.shortName(name);
    w.u16(length);
    w.u16(type);
}

void WriteFieldDescriptor(ByteWriter& w, const FieldDef& def, bool isKey) {
    w.shortName(def.name);
    switch (def.type) {
    case FieldType::Integer:
        w.u16(4);
        w.u16(kSignedInteger);
        w.u16(0);
        // The last number of a descriptor counts the parameters that follow it, so it must agree
        // with the WriteParameterHead calls in the same case: one for a key, none for a plain
        // integer, two for a memo.
        w.u16(isKey ? 1 : 0);
        if (isKey) {
            WriteParameterHead(w, "PROVFLAGS", 4, 0x8000 | kSignedInteger);
            w.u32(kProvFlags);
        }
        break;
    case FieldType::Double:
        w.u16(8);
        w.u16(kFloat);
        w.u16(0);
        w.u16(0);
        break;
    case FieldType::Date:
        w.u16(4);
        w.u16(kDate);
        w.u16(0);
        w.u16(0);
        break;
    case FieldType::String:
        w.u16(1);
        w.u16(kText);
        w.u16(0);
        w.u16(1);
        WriteParameterHead(w, "WIDTH", 2, kUnsignedInteger);
        w.u16(static_cast<std::uint16_t>(def.size));
        break;
    case FieldType::Memo:
        w.u16(4);
        w.u16(kBytes);
        w.u16(0);
        w.u16(2);
        WriteParameterHead(w, "SUBTYPE", 2, kText);
        // Five bytes are the four letters and the terminating zero. The explicit length keeps that
        // zero, at which a plain string_view of the literal would stop.
        w.u16(5);
        w.raw(std::string_view("Text\0", 5));
        WriteParameterHead(w, "WIDTH", 2, kUnsignedInteger);
        w.u16(static_cast<std::uint16_t>(def.size));
        break;
    }
}

// The value must not be null and must hold the type the field calls for, since std::get throws
// std::bad_variant_access otherwise. WritePacket skips nulls before calling.
void WriteValue(ByteWriter& w, const FieldDef& def, const FieldValue& value) {
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Date:
        w.i32(std::get<std::int32_t>(value));
        break;
    case FieldType::Double:
        w.f64(std::get<double>(value));
        break;
    case FieldType::String: {
        // Converting before measuring makes the limit count stored bytes. Windows-1252 uses one
        // byte per character, so the cut cannot split one.
        std::string bytes = Utf8ToWindows1252(std::get<std::string>(value));
        if (bytes.size() > 255) // the length prefix is one byte
            bytes.resize(255);
        w.u8(static_cast<std::uint8_t>(bytes.size()));
        w.raw(bytes);
        break;
    }
    case FieldType::Memo: {
        const std::string bytes = Utf8ToWindows1252(std::get<std::string>(value));
        w.u32(static_cast<std::uint32_t>(bytes.size()));
        w.raw(bytes);
        break;
    }
    }
}

} // namespace

std::vector<std::uint8_t> WritePacket(const RecordSet& table) {
    const auto& fields = table.fieldDefs();
    const std::optional<int> key = table.keyField();
    ByteWriter w;
    // Byte by byte: inserting a span into the still empty buffer draws a false
    // -Wstringop-overflow from GCC 12 at -O3.
    for (const std::uint8_t b : kMagic)
        w.u8(b);
    w.u16(1); // format version 1.0
    w.u16(0);
    w.u32(kHeaderSize);
    w.u16(static_cast<std::uint16_t>(fields.size()));
    w.u32(static_cast<std::uint32_t>(table.recordCount()));
    w.u32(kAttributes);
    const std::size_t firstRecordOffsetAt = w.size();
    w.u16(0); // filled in below

    for (std::size_t i = 0; i < fields.size(); ++i)
        WriteFieldDescriptor(w, fields[i], key && *key == static_cast<int>(i));

    w.u16(key ? 3 : 1);
    if (key) {
        // The key is written as a position counted from one, so field index 0 becomes 1.
        for (const char* name : {"DEFAULT_ORDER", "PRIMARY_KEY"}) {
            WriteParameterHead(w, name, 4, kArray | kUnsignedInteger);
            w.u32(1);
            w.u32(static_cast<std::uint32_t>(*key + 1));
        }
    }
    WriteParameterHead(w, "LCID", 4, kSignedInteger);
    w.u32(kLocaleId);

    // The offset slot is two bytes wide. Without this check a size of 65536 would wrap to 0 and
    // point readers back at the header.
    if (w.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("The table has too many fields for a data packet");
    const auto offset = static_cast<std::uint16_t>(w.size());
    // Low byte first: an offset of 0x0123 is stored as 0x23, 0x01.
    w.bytes()[firstRecordOffsetAt] = static_cast<std::uint8_t>(offset);
    w.bytes()[firstRecordOffsetAt + 1] = static_cast<std::uint8_t>(offset >> 8);

    // Two bits per field, rounded up to whole bytes: 89 fields need (178 + 7) / 8 = 23 bytes.
    // Field 5 lands in byte 1, shifted left by 2.
    const std::size_t stateBytes = (2 * fields.size() + 7) / 8;
    for (const Record& record : table.records()) {
        w.u8(0); // status: unchanged
        std::vector<std::uint8_t> states(stateBytes, 0);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (std::holds_alternative<std::monostate>(record[i]))
                states[i / 4] |= static_cast<std::uint8_t>(kStateNull << (2 * (i % 4)));
        }
        w.raw(states);
        // A null leaves no bytes here, so the flags above are the only way to tell which field the
        // next value belongs to.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!std::holds_alternative<std::monostate>(record[i]))
                WriteValue(w, fields[i], record[i]);
        }
    }
    return std::move(w.bytes());
}

} // namespace korva
