#pragma once
// Record set: an in-memory table of typed, named fields with a current record, edit/post and
// change notification. The Scenario table and the Ration table are record sets; the windows bind
// their controls to fields of the current record.
//
// Records are numbered from 1. A table may declare one integer key field; its records are then kept
// in ascending key order. Writing a field while the table is browsing puts the current record into
// edit state first (as a data-bound control does); any move to another record posts a pending edit.

#include "data/dates.h"
#include "data/format_settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korva {

enum class FieldType { Integer, Double, Date, String, Memo };

// A field's value: null (monostate), a 32-bit integer (also the day number of a date field), a
// double, or text (UTF-8, string and memo fields).
using FieldValue = std::variant<std::monostate, std::int32_t, double, std::string>;

using Record = std::vector<FieldValue>;

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Double;
    int size = 0;              // maximum characters of a string field; declared size of a memo
    std::string displayFormat; // pattern for a double field's controls ("#.##"); may be empty

    bool operator==(const FieldDef&) const = default;
};

// A text that cannot be read as the field's type ("'abc' is not a valid integer value").
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What changed: a field of the current record (field set), or the record as a whole (no field:
// a move to another record, a cancelled edit, or a table whose content was replaced).
struct DataChange {
    std::optional<int> field;
};

class RecordSet;

// Read access to one field of one record (the current record unless a record number was given).
class ConstField {
public:
    ConstField(const RecordSet& set, int index, int record = 0)
        : set_(&set), index_(index), record_(record) {}

    int index() const { return index_; }
    const FieldDef& def() const;
    const std::string& name() const { return def().name; }
    FieldType type() const { return def().type; }

    bool isNull() const;
    double asDouble() const;        // null reads 0; a non-numeric string throws ConversionError
    std::int32_t asInteger() const; // null reads 0; doubles round half away from zero
    std::string asString() const;   // null reads ""; dates in the short date format
    FieldValue asVariant() const;   // null stays null
    std::optional<DayNumber> asDate() const; // date (or integer) fields; null gives nullopt
    // The text a control shows: empty for null; doubles through the field's display format.
    std::string displayText() const;

protected:
    const RecordSet* set_;
    int index_;
    int record_;
};

// Read and write access to one field of the current record.
class Field : public ConstField {
public:
    Field(RecordSet& set, int index);

    void setDouble(double value);
    void setInteger(std::int32_t value);
    void setDate(DayNumber day);
    // Empty text makes the field null. Otherwise the text is converted to the field's type
    // (numbers with the table's decimal separator, dates in its short date format) and throws
    // ConversionError when it does not convert; strings are cut to the field's width.
    void setString(std::string_view text);
    void setVariant(const FieldValue& value);
    void clear();

private:
    RecordSet* mutable_;
};

class RecordSet {
public:
    enum class State { Browse, Edit, Insert };
    using DataChangeHandler = std::function<void(const DataChange&)>;
    using ObserverId = int;

    RecordSet() = default;
    explicit RecordSet(std::vector<FieldDef> fields, std::optional<int> keyField = std::nullopt);
    // A copy is a new table with the same fields, records, state and settings that nobody
    // observes yet. Copy-assigning keeps this table's observers and notifies them; a move takes
    // the observers along.
    RecordSet(const RecordSet& other);
    RecordSet& operator=(const RecordSet& other);
    RecordSet(RecordSet&&) = default;
    RecordSet& operator=(RecordSet&&) = default;

    // Fields.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldDef& fieldDef(int index) const;
    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    std::optional<int> keyField() const { return keyField_; }
    // -1 when there is no such field.
    int findField(std::string_view name) const;
    // Throws std::out_of_range "Field 'X' not found".
    int fieldIndex(std::string_view name) const;

    Field field(int index);
    Field field(std::string_view name);
    ConstField field(int index) const;
    ConstField field(std::string_view name) const;
    // Any record (1-based) without moving the current record; the current record's pending edit
    // is what it shows.
    ConstField fieldAt(int record, int index) const;
    ConstField fieldAt(int record, std::string_view name) const;

    // Values of the current record (its edit buffer while editing) and of any record.
    const FieldValue& value(int index) const;
    const FieldValue& valueAt(int record, int index) const;
    // Converts the value to the field's type and writes it into the current record, entering edit
    // state when browsing. Notifies with the field when the value changed.
    void setValue(int index, const FieldValue& value);

    // Records and navigation.
    int recordCount() const { return static_cast<int>(records_.size()); }
    int recNo() const { return current_; } // 0 when the table is empty
    void setRecNo(int record);             // posts a pending edit first; throws out_of_range
    void first();
    bool next(); // false (and eof) when already on the last record
    bool eof() const { return eof_; }

    // Editing.
    State state() const { return state_; }
    void edit();   // no effect unless browsing; throws std::logic_error on an empty table
    void append(); // a new empty record at the end, in insert state
    void post();   // stores the edit buffer; no effect when browsing
    void cancel(); // drops the edit buffer (and an appended record)

    // Posted records in key order (what a file writer stores).
    const std::vector<Record>& records() const { return records_; }
    // Replaces field definitions and records at once (loading a packet). Every record must have
    // one value per field, each null or of the field's type; throws std::invalid_argument
    // otherwise. Leaves the table browsing on record 1.
    void replaceAll(std::vector<FieldDef> fields, std::vector<Record> records,
                    std::optional<int> keyField);

    const FormatSettings& formatSettings() const { return settings_; }
    void setFormatSettings(FormatSettings settings);

    // Change notification. Handlers run after the change; they may read the table and add or
    // remove observers.
    ObserverId addObserver(DataChangeHandler handler);
    void removeObserver(ObserverId id);

    // Conversions shared by the field accessors.
    FieldValue convertForField(int index, const FieldValue& value) const;

private:
    void checkField(int index) const;
    void checkRecord(int record) const;
    void notify(const DataChange& change);
    void sortByKey();

    std::vector<FieldDef> fields_;
    std::optional<int> keyField_;
    std::vector<Record> records_;
    int current_ = 0;
    bool eof_ = false;
    State state_ = State::Browse;
    Record buffer_; // the current record while editing or inserting
    FormatSettings settings_;
    std::vector<std::pair<ObserverId, DataChangeHandler>> observers_;
    ObserverId nextObserverId_ = 1;
};

// Puts a table's current record back as it was when this goes out of scope, however the block
// ends (a return, an exception).
class KeepCurrentRecord {
public:
    explicit KeepCurrentRecord(RecordSet& table) : table_(table), record_(table.recNo()) {}
    ~KeepCurrentRecord();
    KeepCurrentRecord(const KeepCurrentRecord&) = delete;
    KeepCurrentRecord& operator=(const KeepCurrentRecord&) = delete;

private:
    RecordSet& table_;
    int record_;
};

} // namespace korva
