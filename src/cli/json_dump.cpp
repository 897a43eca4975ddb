/*
 * Writes records as JSON text straight to a stream. DumpTablesAsJson lays out the outer object and
 * hands each record to DumpRecord, which pairs a field's name, quoted by JsonString, with its
 * value from JsonValue. The indent passed down is that of the record's closing brace, and the
 * fields stand two spaces deeper. Records count from 1, fields from 0.
 */
#include "cli/json_dump.h"

#include "data/dates.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace korva::cli {

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            } else {
                out += c; // UTF-8 passes through
            }
        }
    }
    return out + "\"";
}

std::string JsonValue(const FieldDef& def, const FieldValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        // Dates and plain integers share the int32 alternative, so only the field's type tells
        // them apart.
        if (def.type == FieldType::Date)
            return JsonString(FormatIsoDate(*i));
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // JSON has no literal for these values, and to_chars would write a bare nan or inf.
        if (std::isnan(*d))
            return "\"NaN\"";
        if (std::isinf(*d))
            return *d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, *d); // shortest round trip
        return std::string(buf, res.ptr);
    }
    if (const auto* s = std::get_if<std::string>(&value))
        return JsonString(*s);
    return "null";
}

namespace {

void DumpRecord(const RecordSet& table, int record, const std::string& indent, std::ostream& out) {
    out << "{\n";
    for (int f = 0; f < table.fieldCount(); ++f) {
        const FieldDef& def = table.fieldDef(f);
        out << indent << "  " << JsonString(def.name) << ": "
            << JsonValue(def, table.valueAt(record, f))
            << (f + 1 < table.fieldCount() ? ",\n" : "\n");
    }
    out << indent << "}";
}

} // namespace

void DumpTablesAsJson(const RecordSet& rations, const RecordSet& scenarios, std::ostream& out) {
    out << "{\n  \"rations\": ";
    // Only record 1 of the rations is written, however many there are.
    if (rations.recordCount() > 0)
        DumpRecord(rations, 1, "  ", out);
    else
        out << "null";
    out << ",\n  \"scenarios\": [";
    for (int r = 1; r <= scenarios.recordCount(); ++r) {
        out << (r == 1 ? "\n    " : ",\n    ");
        DumpRecord(scenarios, r, "    ", out);
    }
    out << (scenarios.recordCount() > 0 ? "\n  ]\n}\n" : "]\n}\n");
}

} // namespace korva::cli
