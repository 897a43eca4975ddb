/*
 * Decodes a binary data packet into a PacketTable. ReadPacket drives one ByteReader through
 * header, field descriptors, packet parameters and records in stored order, so each helper must
 * consume exactly its own bytes for the next read to land right. Records are first held as raw
 * versions with a state per field; ResolveChanges then fills in unchanged fields through the
 * change log and leaves out superseded and deleted versions. Malformed input goes to r.fail with a
 * message, and the code after each check relies on that call not returning.
 */
#include "data/byte_io.h"
#include "data/data_packet.h"
#include "data/windows1252.h"

#include <algorithm>

namespace korva {
namespace {

using namespace packet;

// More cells than any real scenario data file holds, even with a long change log; keeps a
// damaged record count from taking the memory of the machine.
constexpr std::uint64_t kMaxCells = 2'000'000;

// For an array, length is the size of one element; for a varying parameter it is the width of the
// length prefix, and bytes holds what follows the prefix. bytes is a span and owns nothing, so the
// memory it views must outlive the Parameter.
struct Parameter {
    std::string name;
    std::uint16_t length = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 1; // elements of an array
    std::span<const std::uint8_t> bytes;
};

// The array flag is tested before the varying one, so a type with both is read as count elements
// of fixed length.
Parameter ReadParameter(ByteReader& r) {
    Parameter p;
    p.name = r.shortName();
    p.length = r.u16();
    p.type = r.u16();
    if (p.type & kArray) {
        p.count = r.u32();
        // Multiplied in 64 bits, since a 32-bit count times a 16-bit length can overflow 32 bits
        // and slip past the size check.
        const std::uint64_t size = std::uint64_t{p.count} * p.length;
        if (size > r.remaining())
            r.fail("ends inside the parameter \"" + p.name + "\"");
        p.bytes = r.take(static_cast<std::size_t>(size));
    } else if (p.type & kVarying) {
        if (p.length != 1 && p.length != 2 && p.length != 4)
            r.fail("has a parameter \"" + p.name + "\" with a length prefix of " +
                   std::to_string(p.length) + " bytes");
        p.bytes = r.take(r.unsignedOfWidth(p.length));
    } else {
        p.bytes = r.take(p.length);
    }
    return p;
}

// Element `index` of a parameter as an unsigned number.
std::uint64_t ParameterNumber(const Parameter& p, std::uint32_t index = 0) {
    const std::size_t width = p.length;
    std::uint64_t value = 0;
    // Little-endian: the highest byte is taken first and shifted up, so 2C 01 gives 0x012C = 300.
    // An element wider than 8 bytes gives its low 8 only. The caller must make sure that bytes
    // reaches past the element asked for.
    for (std::size_t i = std::min<std::size_t>(width, 8); i-- > 0;)
        value = (value << 8) | p.bytes[index * width + i];
    return value;
}

struct FieldLayout {
    FieldDef def;
    std::uint16_t width = 0; // value size, or the size of the length prefix
};

// Fixed-size kinds are matched on the low six bits of the type and an exact width, varying kinds
// on the whole type value and a prefix of 1, 2 or 4 bytes. Anything else is refused, because its
// values could not be stepped over in the records.
FieldLayout ReadFieldDescriptor(ByteReader& r) {
    FieldLayout f;
    f.def.name = r.shortName();
    f.width = r.u16();
    const std::uint16_t type = r.u16();
    r.u16(); // field attributes
    const std::uint16_t parameterCount = r.u16();
    const bool varying = (type & kVarying) != 0;
    const std::uint16_t base = type & 0x3F;
    auto unknown = [&] {
        r.fail("has a field \"" + f.def.name + "\" of a kind this program cannot read (type " +
               std::to_string(type) + ", width " + std::to_string(f.width) + ")");
    };
    if (type & kArray)
        unknown();
    if (!varying && base == kSignedInteger && f.width == 4)
        f.def.type = FieldType::Integer;
    else if (!varying && base == kFloat && f.width == 8)
        f.def.type = FieldType::Double;
    else if (!varying && base == kDate && f.width == 4)
        f.def.type = FieldType::Date;
    else if (varying && type == kText && (f.width == 1 || f.width == 2 || f.width == 4))
        f.def.type = FieldType::String;
    else if (varying && type == kBytes && (f.width == 1 || f.width == 2 || f.width == 4))
        f.def.type = FieldType::Memo;
    else
        unknown();

    for (std::uint16_t i = 0; i < parameterCount; ++i) {
        // Read even when the parameter is not used, to bring the reader to the next one.
        const Parameter p = ReadParameter(r);
        if (p.name == "WIDTH" && !(p.type & (kArray | kVarying)) && p.length >= 1 && p.length <= 4)
            f.def.size = static_cast<int>(std::min<std::uint64_t>(ParameterNumber(p), 0xFFFF));
    }
    return f;
}

// One stored version of a record. states and values run parallel to the field list; a value that
// is not present keeps its default until ResolveChanges fills it.
struct RawRecord {
    std::uint8_t status = 0;
    std::vector<std::uint8_t> states;
    Record values;
};

FieldValue ReadValue(ByteReader& r, const FieldLayout& f) {
    switch (f.def.type) {
    case FieldType::Integer:
    case FieldType::Date:
        return r.i32();
    case FieldType::Double:
        return r.f64();
    case FieldType::String:
    case FieldType::Memo: {
        const auto bytes = r.take(r.unsignedOfWidth(f.width));
        return Windows1252ToUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    }
    return {};
}

// Applies the change log: every field marked unchanged takes its value from the record's prior
// version (following versions of versions), and the visible records are those that no later
// version supersedes and that are not deleted.
std::vector<Record> ResolveChanges(std::vector<RawRecord>& raw,
                                   const std::vector<std::int32_t>& changeLog,
                                   const std::vector<FieldLayout>& fields, const ByteReader& r) {
    const std::int64_t n = static_cast<std::int64_t>(raw.size());
    // Record positions count from 1, so both lists have an unused slot 0 and a prior of 0 means no
    // earlier version.
    std::vector<std::int64_t> prior(raw.size() + 1, 0);
    std::vector<bool> superseded(raw.size() + 1, false);
    auto outside = [&](std::int64_t position) {
        r.fail("has a change log that refers to record " + std::to_string(position) +
               ", but the packet holds " + std::to_string(n) + " records");
    };
    // Each triple is version, previous version and a third number that is not used here. With (2,
    // 1) and (3, 2), record 3 leads to 2 and 2 to 1, and only record 3 can stay visible.
    for (std::size_t i = 0; i + 2 < changeLog.size(); i += 3) {
        const std::int64_t version = changeLog[i];
        const std::int64_t previous = changeLog[i + 1];
        if (version < 1 || version > n)
            outside(version);
        if (previous < 0 || previous > n)
            outside(previous);
        if (previous == 0)
            continue;
        if (previous == version)
            r.fail("has a change log that makes record " + std::to_string(version) +
                   " a version of itself");
        // Repeating the same pair is harmless; a second, different prior is refused because the
        // chain would no longer be a single path.
        auto& slot = prior[static_cast<std::size_t>(version)];
        if (slot != 0 && slot != previous)
            r.fail("has a change log that gives record " + std::to_string(version) +
                   " two prior versions");
        slot = previous;
        superseded[static_cast<std::size_t>(previous)] = true;
    }

    for (std::size_t rec = 1; rec <= raw.size(); ++rec) {
        RawRecord& record = raw[rec - 1];
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (record.states[f] != kStateUnchanged)
                continue;
            std::int64_t source = prior[rec];
            for (std::int64_t steps = 0;; ++steps) {
                if (source == 0)
                    r.fail("marks field \"" + fields[f].def.name + "\" of record " +
                           std::to_string(rec) + " as unchanged, but the record has no prior " +
                           "version");
                // A chain without repeats passes fewer than n older versions, so more steps than
                // that prove a cycle, which would otherwise loop forever.
                if (steps > n)
                    r.fail("has a change log whose versions form a cycle");
                const RawRecord& older = raw[static_cast<std::size_t>(source - 1)];
                if (older.states[f] == kStatePresent) {
                    // Only the value is filled in and the state stays unchanged, so a walk from a
                    // newer version passes through this record to the same source, whatever the
                    // order of the records.
                    record.values[f] = older.values[f];
                    break;
                }
                // An older null ends the walk as well: the field keeps its default value.
                if (older.states[f] == kStateNull)
                    break;
                source = prior[static_cast<std::size_t>(source)];
            }
        }
    }

    std::vector<Record> visible;
    for (std::size_t rec = 1; rec <= raw.size(); ++rec) {
        // A deleted version still supersedes its prior, so deleting the latest version hides the
        // whole chain rather than bringing the older one back.
        if (!superseded[rec] && !(raw[rec - 1].status & kStatusDeleted))
            visible.push_back(raw[rec - 1].values);
    }
    return visible;
}

} // namespace

PacketTable ReadPacket(std::span<const std::uint8_t> bytes, const std::string& what) {
    ByteReader r(bytes, what);
    const auto magic = r.take(4);
    if (!std::equal(magic.begin(), magic.end(), std::begin(kMagic)))
        r.fail("is not a data packet (its first bytes are wrong)");
    r.u16(); // format version
    r.u16();
    const std::uint32_t headerSize = r.u32();
    const std::uint16_t fieldCount = r.u16();
    const std::uint32_t recordCount = r.u32();
    r.u32(); // packet attributes
    const std::uint16_t firstRecordOffset = r.u16();
    // Also keeps the unsigned subtraction below from wrapping round to a huge skip.
    if (headerSize < kHeaderSize)
        r.fail("has a header size of " + std::to_string(headerSize));
    r.skip(headerSize - kHeaderSize);

    std::vector<FieldLayout> fields;
    for (std::uint16_t i = 0; i < fieldCount; ++i)
        fields.push_back(ReadFieldDescriptor(r));

    PacketTable table;
    std::vector<std::int32_t> changeLog;
    const std::uint16_t parameterCount = r.u16();
    for (std::uint16_t i = 0; i < parameterCount; ++i) {
        const Parameter p = ReadParameter(r);
        // DEFAULT_ORDER wins over PRIMARY_KEY in whichever order they come; only the first element
        // of either is used.
        if ((p.name == "DEFAULT_ORDER" || (p.name == "PRIMARY_KEY" && !table.keyField)) &&
            (p.type & kArray) && p.count >= 1 && p.length >= 1 && p.length <= 4) {
            const std::uint64_t number = ParameterNumber(p);
            // Field numbers count from 1 and keyField from 0, so number 1 becomes index 0. The
            // range test must come first, as it guards the lookup.
            if (number < 1 || number > fields.size() ||
                fields[static_cast<std::size_t>(number - 1)].def.type != FieldType::Integer)
                r.fail("orders its records by field " + std::to_string(number) +
                       ", which is not an integer field");
            table.keyField = static_cast<int>(number - 1);
        } else if (p.name == "CHANGE_LOG") {
            if (!(p.type & kArray) || p.length != 4 || p.count % 3 != 0)
                r.fail("has a change log that is not a list of triples of 32-bit numbers");
            for (std::uint32_t k = 0; k < p.count; ++k)
                changeLog.push_back(static_cast<std::int32_t>(ParameterNumber(p, k)));
        }
    }
    // Catches descriptors that were read out of step before any record is decoded from the wrong
    // place.
    if (r.position() != firstRecordOffset)
        r.fail("gives its first record at offset " + std::to_string(firstRecordOffset) +
               ", but its field descriptions end at " + std::to_string(r.position()));

    // Two state bits per field, rounded up to whole bytes: 5 fields need 10 bits, so 17 / 8 = 2
    // bytes.
    const std::size_t stateBytes = (2 * fields.size() + 7) / 8;
    // A record takes at least its status byte and state bytes, which bounds the count before raw
    // is allocated. The cell limit is still needed, as null fields take no bytes of their own but
    // do take memory.
    if (recordCount > r.remaining() / (1 + stateBytes) ||
        std::uint64_t{recordCount} * fields.size() > kMaxCells)
        r.fail("claims " + std::to_string(recordCount) + " records, more than its " +
               std::to_string(r.remaining()) + " remaining bytes can hold");
    std::vector<RawRecord> raw(recordCount);
    for (std::uint32_t rec = 0; rec < recordCount; ++rec) {
        RawRecord& record = raw[rec];
        record.status = r.u8();
        const auto stateBits = r.take(stateBytes);
        record.states.resize(fields.size());
        record.values.resize(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // Four fields share a byte, lowest bits first: field index 5 is in byte 1, shifted
            // right by 2.
            const auto state = static_cast<std::uint8_t>((stateBits[f / 4] >> (2 * (f % 4))) & 3);
            if (state == 3)
                r.fail("has an unknown field state in record " + std::to_string(rec + 1));
            record.states[f] = state;
            // Null and unchanged fields have no bytes in the record, so reading one here would
            // shift all that follows.
            if (state == kStatePresent)
                record.values[f] = ReadValue(r, fields[f]);
        }
    }
    if (!r.atEnd())
        r.fail("has " + std::to_string(r.remaining()) + " unexpected bytes after its records");

    // Must run before the definitions are moved out below, since its messages use the field names.
    table.records = ResolveChanges(raw, changeLog, fields, r);
    for (FieldLayout& f : fields)
        table.fields.push_back(std::move(f.def));
    return table;
}

} // namespace korva
