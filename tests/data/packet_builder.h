/*
 * Turns a description of a table into packet bytes, and two packets into a complete data file. A
 * test fills a PacketPlan with fields, an optional key and RawRecords, and BuildPacket writes
 * header, field descriptions, parameters and records in that order. BuildFile then joins two such
 * packets behind a 256-byte header. The Put helpers append to the end of a buffer, so the order of
 * the calls is the layout.
 */
#pragma once
// An independent encoder of data packets and scenario data files for tests: it writes what the
// file layout describes, including what the program's writer never writes (change logs, record
// status, "unchanged" field states, parameters in another order).

#include "data/record_set.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace korva::test {

using Bytes = std::vector<std::uint8_t>;

// States and values run parallel to the plan's fields. BuildPacket reads one state for each field,
// so states needs at least as many entries as there are fields, and values needs an entry wherever
// the state is 0.
struct RawRecord {
    std::uint8_t status = 0;
    std::vector<std::uint8_t> states; // per field: 0 present, 1 null, 2 unchanged
    Record values;                    // used where the state is 0
};

// A record with every non-null value present and every null value in state 1.
inline RawRecord Plain(const Record& values, std::uint8_t status = 0) {
    RawRecord r{status, {}, values};
    // State 2 is never produced here; a test that wants an unchanged field sets that entry itself
    // afterwards.
    for (const auto& v : values)
        r.states.push_back(std::holds_alternative<std::monostate>(v) ? 1 : 0);
    return r;
}

struct PacketPlan {
    // The constructor lets a test leave out records and change log, and set the two flags below by
    // name afterwards.
    PacketPlan(std::vector<FieldDef> f, std::optional<int> k, std::vector<RawRecord> r = {},
               std::vector<std::int32_t> log = {})
        : fields(std::move(f)), key(k), records(std::move(r)), changeLog(std::move(log)) {}

    std::vector<FieldDef> fields;
    // Zero-based index into fields. The key is expected to be an Integer field, since that is the
    // one case in BuildPacket that writes the key attribute.
    std::optional<int> key;
    std::vector<RawRecord> records;
    std::vector<std::int32_t> changeLog; // empty: no "CHANGE_LOG"
    bool lcidFirst = false;              // dataset parameters in another order
    bool unknownParameter = false;       // one more dataset parameter nobody knows
};

// Low byte first, whatever the host's byte order; bits above the sixteenth are dropped. 0x1234 is
// written as 34 12.
inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so 0x012B6562 becomes 62 65 2B 01.
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The length takes a single byte, so a name may have at most 255 bytes.
inline void PutName(Bytes& b, const std::string& name) {
    b.push_back(static_cast<std::uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
}

// Encodes one table. The counts in the header come from the plan, but the offset of the first
// record is known only once fields and parameters are written, so it is filled in afterwards.
inline Bytes BuildPacket(const PacketPlan& plan) {
    Bytes b = {0x96, 0x19, 0xE0, 0xBD};
    Put16(b, 1);
    Put16(b, 0);
    Put32(b, 24);
    Put16(b, static_cast<std::uint32_t>(plan.fields.size()));
    Put32(b, static_cast<std::uint32_t>(plan.records.size()));
    Put32(b, 3);
    // Remembers where the two offset bytes stand, here 22, because 4 + 2 + 2 + 4 + 2 + 4 + 4 bytes
    // precede them. The zero written next is a placeholder.
    const std::size_t offsetAt = b.size();
    Put16(b, 0);
    for (std::size_t i = 0; i < plan.fields.size(); ++i) {
        const FieldDef& f = plan.fields[i];
        PutName(b, f.name);
        switch (f.type) {
        case FieldType::Integer:
            Put16(b, 4), Put16(b, 1), Put16(b, 0);
            // The last 16-bit number of a field description counts the attributes that follow. The
            // key field has one, PROVFLAGS, and other Integer fields have none.
            if (plan.key && *plan.key == static_cast<int>(i)) {
                Put16(b, 1);
                PutName(b, "PROVFLAGS"), Put16(b, 4), Put16(b, 0x8001), Put32(b, 7);
            } else {
                Put16(b, 0);
            }
            break;
        case FieldType::Double:
            Put16(b, 8), Put16(b, 4), Put16(b, 0), Put16(b, 0);
            break;
        case FieldType::Date:
            Put16(b, 4), Put16(b, 6), Put16(b, 0), Put16(b, 0);
            break;
        case FieldType::String:
            Put16(b, 1), Put16(b, 0x49), Put16(b, 0), Put16(b, 1);
            PutName(b, "WIDTH"), Put16(b, 2), Put16(b, 2),
                Put16(b, static_cast<std::uint32_t>(f.size));
            break;
        case FieldType::Memo:
            // The final 2 announces two attributes, SUBTYPE and WIDTH; adding or dropping one
            // means changing this count too.
            Put16(b, 4), Put16(b, 0x4B), Put16(b, 0), Put16(b, 2);
            // The 5 is the length of the text that follows: the four letters of "Text" and the
            // zero byte that ends it.
            PutName(b, "SUBTYPE"), Put16(b, 2), Put16(b, 0x49), Put16(b, 5);
            for (char c : std::string("Text"))
                b.push_back(static_cast<std::uint8_t>(c));
            b.push_back(0);
            PutName(b, "WIDTH"), Put16(b, 2), Put16(b, 2),
                Put16(b, static_cast<std::uint32_t>(f.size));
            break;
        }
    }
    // Each parameter is built as its own block, so that the number of them can be written first
    // and a plan can change their order.
    std::vector<Bytes> params;
    if (plan.key) {
        for (const char* name : {"DEFAULT_ORDER", "PRIMARY_KEY"}) {
            Bytes p;
            PutName(p, name), Put16(p, 4), Put16(p, 0x82), Put32(p, 1);
            // The packet counts fields from 1 while the plan counts from 0, so key 0 is written as
            // 1.
            Put32(p, static_cast<std::uint32_t>(*plan.key + 1));
            params.push_back(p);
        }
    }
    Bytes lcid;
    PutName(lcid, "LCID"), Put16(lcid, 4), Put16(lcid, 1), Put32(lcid, 1033);
    if (plan.lcidFirst)
        params.insert(params.begin(), lcid);
    else
        params.push_back(lcid);
    // This insertion comes after the one for LCID, so when both flags are set NOTES stands first
    // and LCID second.
    if (plan.unknownParameter) {
        Bytes p;
        PutName(p, "NOTES"), Put16(p, 2), Put16(p, 0x49), Put16(p, 3);
        p.push_back('a'), p.push_back('b'), p.push_back('c');
        params.insert(params.begin(), p);
    }
    if (!plan.changeLog.empty()) {
        Bytes p;
        PutName(p, "CHANGE_LOG"), Put16(p, 4), Put16(p, 0x81);
        // The count is in 32-bit values, not in bytes: a log of six numbers writes 6 and then 24
        // bytes.
        Put32(p, static_cast<std::uint32_t>(plan.changeLog.size()));
        for (std::int32_t v : plan.changeLog)
            Put32(p, static_cast<std::uint32_t>(v));
        params.push_back(p);
    }
    Put16(b, static_cast<std::uint32_t>(params.size()));
    for (const Bytes& p : params)
        b.insert(b.end(), p.begin(), p.end());
    // Everything before the first record is now in place, so the current size is the offset. It is
    // stored low byte first in 16 bits, which limits this part to 65535 bytes.
    b[offsetAt] = static_cast<std::uint8_t>(b.size());
    b[offsetAt + 1] = static_cast<std::uint8_t>(b.size() >> 8);

    for (const RawRecord& r : plan.records) {
        b.push_back(r.status);
        // Two bits for each field, rounded up to whole bytes: five fields need 10 bits, and (10 +
        // 7) / 8 gives 2 bytes.
        Bytes states((2 * plan.fields.size() + 7) / 8, 0);
        // Four fields share a byte, the first in the lowest bits. State 1 of field 5 goes into
        // byte 1 shifted left by 2, which sets 0x04.
        for (std::size_t i = 0; i < r.states.size(); ++i)
            states[i / 4] |= static_cast<std::uint8_t>(r.states[i] << (2 * (i % 4)));
        b.insert(b.end(), states.begin(), states.end());
        for (std::size_t i = 0; i < plan.fields.size(); ++i) {
            // Null and unchanged fields leave no bytes behind; a reader learns from the state bits
            // alone that it has to skip them.
            if (r.states[i] != 0)
                continue;
            const FieldValue& v = r.values[i];
            // The type held by the value picks the encoding, so it has to match the field's type.
            // Integer and Date both travel as 32-bit numbers.
            if (const auto* n = std::get_if<std::int32_t>(&v)) {
                Put32(b, static_cast<std::uint32_t>(*n));
            } else if (const auto* d = std::get_if<double>(&v)) {
                std::uint64_t bits;
                // Copies the bit pattern of the double, so that it can be written as two 32-bit
                // halves, the low one first.
                std::memcpy(&bits, d, 8);
                Put32(b, static_cast<std::uint32_t>(bits));
                Put32(b, static_cast<std::uint32_t>(bits >> 32));
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                // ASCII only in these tests: the bytes are the text.
                if (plan.fields[i].type == FieldType::Memo)
                    Put32(b, static_cast<std::uint32_t>(s->size()));
                else
                    b.push_back(static_cast<std::uint8_t>(s->size()));
                // The text follows its length without a terminator. The length takes four bytes
                // for a memo but one for a string, so a string value may have at most 255 bytes.
                b.insert(b.end(), s->begin(), s->end());
            }
        }
    }
    return b;
}

// Header, both packets with their sizes, and the body complemented word by word.
inline Bytes BuildFile(const Bytes& rations, const Bytes& scenarios,
                       std::uint32_t magic = 0x012B6562, std::uint32_t format = 101) {
    Bytes body;
    Put32(body, static_cast<std::uint32_t>(rations.size()));
    body.insert(body.end(), rations.begin(), rations.end());
    Put32(body, static_cast<std::uint32_t>(scenarios.size()));
    body.insert(body.end(), scenarios.begin(), scenarios.end());
    // Only whole groups of four bytes are complemented. In a body of 10 bytes the first 8 are
    // flipped and the last 2 stay as they are.
    for (std::size_t i = 0; i + 4 <= body.size(); i += 4) {
        for (std::size_t k = 0; k < 4; ++k)
            body[i + k] = static_cast<std::uint8_t>(~body[i + k]);
    }
    Bytes file;
    Put32(file, magic);
    Put32(file, format);
    // The packet sizes stand twice in the file: plain here in the header, and complemented in the
    // body in front of each packet.
    Put32(file, static_cast<std::uint32_t>(rations.size()));
    Put32(file, static_cast<std::uint32_t>(scenarios.size()));
    // Pads the 16 bytes written so far with zeros, so that the body starts at offset 256.
    file.resize(256, 0);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace korva::test
