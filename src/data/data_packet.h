#pragma once
// The Record set's data packet: a 24-byte header, the field descriptors, the dataset parameters and
// the records. Both tables of the scenario data file are stored as one packet each.

#include "data/record_set.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korva {

namespace packet {
constexpr std::uint8_t kMagic[4] = {0x96, 0x19, 0xE0, 0xBD};
constexpr std::uint16_t kHeaderSize = 24;
constexpr std::uint32_t kAttributes = 3;

// Type words: bits 0-5 the base type, 0x40 varying size, 0x80 array.
constexpr std::uint16_t kSignedInteger = 1;
constexpr std::uint16_t kUnsignedInteger = 2;
constexpr std::uint16_t kFloat = 4;
constexpr std::uint16_t kDate = 6;
constexpr std::uint16_t kVarying = 0x40;
constexpr std::uint16_t kArray = 0x80;
constexpr std::uint16_t kText = 0x49;  // varying text
constexpr std::uint16_t kBytes = 0x4B; // varying bytes (memo)

// Record status flags of a packet that carries a change log.
constexpr std::uint8_t kStatusDeleted = 0x02;
constexpr std::uint8_t kStatusModified = 0x08; // the new version of a changed record

// Field states, two bits per field.
constexpr std::uint8_t kStatePresent = 0;
constexpr std::uint8_t kStateNull = 1;
constexpr std::uint8_t kStateUnchanged = 2; // same as in the record's prior version

constexpr std::uint32_t kLocaleId = 1033;
constexpr std::uint32_t kProvFlags = 7;
} // namespace packet

// A table as a packet holds it, with the change log already applied.
struct PacketTable {
    std::vector<FieldDef> fields;
    std::vector<Record> records; // the visible records, in packet order
    std::optional<int> keyField; // from "DEFAULT_ORDER" (or "PRIMARY_KEY")
};

// The packet of a table's posted records: every record status 0, no change log. Text is written
// in Windows-1252.
std::vector<std::uint8_t> WritePacket(const RecordSet& table);

// Reads a packet completely; throws FormatError naming `what` ("the ration table") and what is
// wrong. Change-logged records are resolved so that the result shows the table as it stood when
// it was saved.
PacketTable ReadPacket(std::span<const std::uint8_t> bytes, const std::string& what);

} // namespace korva
