/*
 * Keeps a table in memory with a current record, an edit buffer, an optional integer key and
 * observers. Reads and writes go through ConstField and Field, which hold only a table and an
 * index and call back into RecordSet. A write converts the value, opens the edit buffer if needed
 * and notifies the observers; post() moves the buffer into the records and sorts them again.
 * Moving to another record posts first, while cancel() drops the buffer. Positions count from 1,
 * and 0 means that there is no current record.
 */
#include "data/record_set.h"

#include "data/number_format.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>

namespace korva {
namespace {

// value() returns a reference, so the null it gives for an empty table has to outlive the call.
const FieldValue kNull;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The range is tested on the double, because casting one that does not fit is undefined. isfinite
// also catches NaN, which would pass both comparisons. 2.5 becomes 3 and -2.5 becomes -3.
std::int32_t RoundToInteger(double value) {
    const double rounded = std::round(value); // halves away from zero
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        throw ConversionError(Quoted(FormatGeneral(value)) + " is not a valid integer value");
    return static_cast<std::int32_t>(rounded);
}

// Cuts UTF-8 text after `width` characters (a width of 0 or less means no limit).
std::string CutToWidth(std::string_view text, int width) {
    if (width <= 0)
        return std::string(text);
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character, so only the others are counted and the
        // cut falls between characters. With width 1, "éa" stops at byte 2 and keeps both bytes of
        // the é.
        if ((byte & 0xC0) != 0x80) {
            if (characters == width)
                return std::string(text.substr(0, i));
            ++characters;
        }
    }
    return std::string(text);
}

// Null reads as 0. Text is parsed with the table's decimal separator, and text that is no number
// throws instead of counting as 0.
double ReadDouble(const FieldValue& v, const FormatSettings& settings) {
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (const auto parsed = ParseDouble(*s, settings.decimalSeparator))
            return *parsed;
        throw ConversionError(Quoted(*s) + " is not a valid floating point value");
    }
    return 0.0;
}

// Doubles are rounded, not truncated, and throw when they do not fit into 32 bits. Null reads as
// 0, so callers that must tell the two apart need isNull().
std::int32_t ReadInteger(const FieldValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return RoundToInteger(*d);
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (const auto parsed = ParseInteger(*s))
            return *parsed;
        throw ConversionError(Quoted(*s) + " is not a valid integer value");
    }
    return 0;
}

std::string ReadString(const FieldDef& def, const FieldValue& v, const FormatSettings& settings) {
    // Dates and integers share one stored type; only the field definition tells whether 32-bit
    // data is shown as a date or as a number.
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return def.type == FieldType::Date ? settings.shortDate.format(*i) : std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v))
        return FormatGeneral(*d, settings.decimalSeparator);
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

bool HoldsFieldType(const FieldDef& def, const FieldValue& v) {
    // Null fits a field of any type, so replaceAll accepts gaps in every column, the key included.
    if (std::holds_alternative<std::monostate>(v))
        return true;
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Date:
        return std::holds_alternative<std::int32_t>(v);
    case FieldType::Double:
        return std::holds_alternative<double>(v);
    case FieldType::String:
    case FieldType::Memo:
        return std::holds_alternative<std::string>(v);
    }
    return false;
}

} // namespace

// ---- ConstField -----------------------------------------------------------------------------

const FieldDef& ConstField::def() const {
    return set_->fieldDef(index_);
}

// Record 0 stands for the current record and is resolved at each call, so such a field object
// follows the cursor. Any other number stays tied to that position, whichever record sorting puts
// there.
static const FieldValue& ValueOf(const RecordSet& set, int index, int record) {
    return record == 0 ? set.value(index) : set.valueAt(record, index);
}

bool ConstField::isNull() const {
    return std::holds_alternative<std::monostate>(ValueOf(*set_, index_, record_));
}

double ConstField::asDouble() const {
    return ReadDouble(ValueOf(*set_, index_, record_), set_->formatSettings());
}

std::int32_t ConstField::asInteger() const {
    return ReadInteger(ValueOf(*set_, index_, record_));
}

std::string ConstField::asString() const {
    return ReadString(def(), ValueOf(*set_, index_, record_), set_->formatSettings());
}

FieldValue ConstField::asVariant() const {
    return ValueOf(*set_, index_, record_);
}

// Null gives an empty optional, unlike asInteger, which gives 0. A double is rounded to a whole
// day, and text must match the short date format or a ConversionError is thrown.
std::optional<DayNumber> ConstField::asDate() const {
    const FieldValue& v = ValueOf(*set_, index_, record_);
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return RoundToInteger(*d);
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (const auto day = set_->formatSettings().shortDate.parse(*s))
            return day;
        throw ConversionError(InvalidDateMessage(*s));
    }
    return std::nullopt;
}

std::string ConstField::displayText() const {
    const FieldValue& v = ValueOf(*set_, index_, record_);
    const FieldDef& d = def();
    // The display format applies to doubles only; all other values, and doubles without a format,
    // look the same as in asString().
    if (const auto* x = std::get_if<double>(&v); x && !d.displayFormat.empty())
        return FormatFloat(d.displayFormat, *x, set_->formatSettings().decimalSeparator,
                           set_->formatSettings().thousandSeparator);
    return ReadString(d, v, set_->formatSettings());
}

// ---- Field ----------------------------------------------------------------------------------

Field::Field(RecordSet& set, int index) : ConstField(set, index), mutable_(&set) {}

// Like the other setters, this leaves conversion, the implicit edit() and the notification to
// setValue, so the argument type need not match the field type.
void Field::setDouble(double value) {
    mutable_->setValue(index_, value);
}
void Field::setInteger(std::int32_t value) {
    mutable_->setValue(index_, value);
}
void Field::setDate(DayNumber day) {
    mutable_->setValue(index_, day);
}
void Field::setString(std::string_view text) {
    mutable_->setValue(index_, std::string(text));
}
void Field::setVariant(const FieldValue& value) {
    mutable_->setValue(index_, value);
}
void Field::clear() {
    mutable_->setValue(index_, FieldValue{});
}

// ---- RecordSet ------------------------------------------------------------------------------

RecordSet::RecordSet(std::vector<FieldDef> fields, std::optional<int> keyField) {
    // Goes through replaceAll so that a bad key field is refused here under the same rules.
    replaceAll(std::move(fields), {}, keyField);
}

// Observers are left out on purpose of the list: they subscribed to the other table, and the copy
// starts with none. An open edit is copied along with its buffer.
RecordSet::RecordSet(const RecordSet& other)
    : fields_(other.fields_), keyField_(other.keyField_), records_(other.records_),
      current_(other.current_), eof_(other.eof_), state_(other.state_), buffer_(other.buffer_),
      settings_(other.settings_) {}

RecordSet& RecordSet::operator=(const RecordSet& other) {
    if (this != &other) {
        RecordSet copy(other);
        // The move below also replaces the observer list. Passing this table's own list and id
        // counter through the copy brings them back, so subscribers stay attached and their ids
        // remain valid.
        copy.observers_ = std::move(observers_);
        copy.nextObserverId_ = nextObserverId_;
        *this = std::move(copy);
        notify(DataChange{});
    }
    return *this;
}

const FieldDef& RecordSet::fieldDef(int index) const {
    checkField(index);
    return fields_[static_cast<std::size_t>(index)];
}

// The comparison is exact, including case, and the first match wins if a name occurs twice. A miss
// gives -1 here, while fieldIndex() throws.
int RecordSet::findField(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int RecordSet::fieldIndex(std::string_view name) const {
    const int index = findField(name);
    if (index < 0)
        throw std::out_of_range("Field '" + std::string(name) + "' not found");
    return index;
}

Field RecordSet::field(int index) {
    checkField(index);
    return Field(*this, index);
}
Field RecordSet::field(std::string_view name) {
    return Field(*this, fieldIndex(name));
}
ConstField RecordSet::field(int index) const {
    checkField(index);
    return ConstField(*this, index);
}
ConstField RecordSet::field(std::string_view name) const {
    return ConstField(*this, fieldIndex(name));
}
ConstField RecordSet::fieldAt(int record, int index) const {
    checkRecord(record);
    checkField(index);
    return ConstField(*this, index, record);
}
ConstField RecordSet::fieldAt(int record, std::string_view name) const {
    return fieldAt(record, fieldIndex(name));
}

const FieldValue& RecordSet::value(int index) const {
    checkField(index);
    // During an edit or insert the buffer holds the newest values, so readers see changes before
    // they are posted. The state is tested first because records_ still has the old ones.
    if (state_ != State::Browse)
        return buffer_[static_cast<std::size_t>(index)];
    if (current_ == 0)
        return kNull;
    return records_[static_cast<std::size_t>(current_ - 1)][static_cast<std::size_t>(index)];
}

const FieldValue& RecordSet::valueAt(int record, int index) const {
    checkRecord(record);
    checkField(index);
    // Only the current record can have unposted changes; reading it by number must agree with
    // value(), while every other record comes from storage.
    if (record == current_ && state_ != State::Browse)
        return buffer_[static_cast<std::size_t>(index)];
    return records_[static_cast<std::size_t>(record - 1)][static_cast<std::size_t>(index)];
}

// Gives the value in the field's own type without touching the table, or throws ConversionError if
// text or a number does not fit.
FieldValue RecordSet::convertForField(int index, const FieldValue& value) const {
    const FieldDef& def = fieldDef(index);
    const FormatSettings& s = settings_;
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Empty text becomes null for every field type, String and Memo included, so a table
        // written through setValue holds no empty strings.
        if (text->empty())
            return {};
        switch (def.type) {
        case FieldType::Integer:
            if (const auto i = ParseInteger(*text))
                return *i;
            throw ConversionError(Quoted(*text) + " is not a valid integer value");
        case FieldType::Double:
            if (const auto d = ParseDouble(*text, s.decimalSeparator))
                return *d;
            throw ConversionError(Quoted(*text) + " is not a valid floating point value");
        case FieldType::Date:
            if (const auto day = s.shortDate.parse(*text))
                return *day;
            throw ConversionError(InvalidDateMessage(*text));
        case FieldType::String:
            return CutToWidth(*text, def.size);
        case FieldType::Memo:
            return *text;
        }
    }
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        switch (def.type) {
        case FieldType::Integer:
        case FieldType::Date:
            return *i;
        case FieldType::Double:
            return static_cast<double>(*i);
        case FieldType::String:
        case FieldType::Memo:
            // A memo passes width 0, which CutToWidth takes as no limit; a string field is cut to
            // its defined size.
            return CutToWidth(std::to_string(*i), def.type == FieldType::String ? def.size : 0);
        }
    }
    const double d = std::get<double>(value);
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Date:
        return RoundToInteger(d);
    case FieldType::Double:
        return d;
    case FieldType::String:
    case FieldType::Memo:
        return CutToWidth(FormatGeneral(d, s.decimalSeparator),
                          def.type == FieldType::String ? def.size : 0);
    }
    return {};
}

void RecordSet::setValue(int index, const FieldValue& value) {
    checkField(index);
    if (records_.empty())
        throw std::logic_error("The table has no record to write into");
    // Converting before edit() means that a value that fails to convert leaves the state and the
    // buffer as they were.
    FieldValue converted = convertForField(index, value);
    if (state_ == State::Browse)
        edit();
    FieldValue& slot = buffer_[static_cast<std::size_t>(index)];
    // An equal value notifies nobody, which also ends loops where an observer writes the same
    // value back. The table is in edit state by now all the same.
    if (slot == converted)
        return;
    slot = std::move(converted);
    notify(DataChange{index});
}

void RecordSet::setRecNo(int record) {
    checkRecord(record);
    // Cleared even if the record does not change, so first() restarts a loop on a table with a
    // single record. In that case an open edit also stays open, as post() is not reached.
    eof_ = false;
    if (record == current_)
        return;
    // Posting must come before the move, because post() stores the buffer at current_. It may also
    // sort the table, so the number given refers to the order after that.
    post();
    current_ = record;
    notify(DataChange{});
}

void RecordSet::first() {
    // There is no record 1 to go to, and setRecNo would throw. Setting the end flag lets a loop
    // that tests it finish at once.
    if (records_.empty()) {
        eof_ = true;
        return;
    }
    setRecNo(1);
}

bool RecordSet::next() {
    // On the last record the edit is posted and the end flag set, but the cursor stays where it is
    // and observers hear nothing. An empty table takes this path too, with 0 >= 0.
    if (current_ >= recordCount()) {
        post();
        eof_ = true;
        return false;
    }
    setRecNo(current_ + 1);
    return true;
}

void RecordSet::edit() {
    if (state_ != State::Browse)
        return;
    if (records_.empty())
        throw std::logic_error("The table has no record to edit");
    // Edits work on a copy, so cancel() can drop them without restoring anything in records_.
    buffer_ = records_[static_cast<std::size_t>(current_ - 1)];
    state_ = State::Edit;
}

void RecordSet::append() {
    // An open edit has to be stored first, since the buffer and current_ are both overwritten
    // below.
    post();
    // The new record has one null per field and sits at the end even in a table with a key; it
    // moves to its sorted place only when posted.
    records_.emplace_back(fields_.size());
    current_ = recordCount();
    eof_ = false;
    buffer_ = records_.back();
    state_ = State::Insert;
    notify(DataChange{});
}

void RecordSet::post() {
    if (state_ == State::Browse)
        return;
    records_[static_cast<std::size_t>(current_ - 1)] = std::move(buffer_);
    buffer_.clear();
    state_ = State::Browse;
    // The edit may have changed the key. Sorting needs the finished record in place, and it
    // adjusts current_ so that the cursor stays on the record just posted.
    sortByKey();
}

void RecordSet::cancel() {
    if (state_ == State::Browse)
        return;
    if (state_ == State::Insert) {
        records_.erase(records_.begin() + (current_ - 1));
        // The removed record was the last, so the cursor moves to the new last one. Appending to 5
        // records and cancelling gives min(6, 5) = 5; if the table was empty before, the result is
        // 0.
        current_ = std::min(current_, recordCount());
    }
    buffer_.clear();
    state_ = State::Browse;
    notify(DataChange{});
}

void RecordSet::replaceAll(std::vector<FieldDef> fields, std::vector<Record> records,
                           std::optional<int> keyField) {
    // All checks run before the first assignment, so a rejected call leaves the table, its cursor
    // and any open edit unchanged.
    if (keyField && (*keyField < 0 || *keyField >= static_cast<int>(fields.size()) ||
                     fields[static_cast<std::size_t>(*keyField)].type != FieldType::Integer))
        throw std::invalid_argument("The key field must be an integer field of the table");
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].size() != fields.size())
            throw std::invalid_argument("Record " + std::to_string(r + 1) + " has " +
                                        std::to_string(records[r].size()) + " values for " +
                                        std::to_string(fields.size()) + " fields");
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!HoldsFieldType(fields[f], records[r][f]))
                throw std::invalid_argument("Record " + std::to_string(r + 1) +
                                            ": the value of field '" + fields[f].name +
                                            "' does not match its type");
        }
    }
    fields_ = std::move(fields);
    keyField_ = keyField;
    records_ = std::move(records);
    buffer_.clear();
    state_ = State::Browse;
    current_ = records_.empty() ? 0 : 1;
    eof_ = false;
    sortByKey();
    // Sorting keeps the cursor on the same record, not the same position. With keys 7 and 2 it
    // would end on record 2, so it is set back to the first in sorted order.
    current_ = records_.empty() ? 0 : 1;
    notify(DataChange{});
}

void RecordSet::setFormatSettings(FormatSettings settings) {
    settings_ = std::move(settings);
    // Separators and date format affect how every field reads as text, so the change is reported
    // without a field index, as for a new record.
    notify(DataChange{});
}

RecordSet::ObserverId RecordSet::addObserver(DataChangeHandler handler) {
    // Ids only count up and are not handed out again after a removal, so an old id cannot remove a
    // later observer.
    const ObserverId id = nextObserverId_++;
    observers_.emplace_back(id, std::move(handler));
    return id;
}

void RecordSet::removeObserver(ObserverId id) {
    // An unknown id, or one already removed, matches nothing and has no effect.
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void RecordSet::checkField(int index) const {
    if (index < 0 || index >= fieldCount())
        throw std::out_of_range("Field index " + std::to_string(index) + " out of range (" +
                                std::to_string(fieldCount()) + " fields)");
}

void RecordSet::checkRecord(int record) const {
    if (record < 1 || record > recordCount())
        throw std::out_of_range("Record " + std::to_string(record) + " out of range (" +
                                std::to_string(recordCount()) + " records)");
}

void RecordSet::notify(const DataChange& change) {
    // A handler may add or remove observers; run over a copy.
    const auto handlers = observers_;
    // Because of the copy, an observer removed by an earlier handler is still called in this
    // round, and one added now waits for the next. Whatever a handler refers to must therefore
    // last until the round ends.
    for (const auto& entry : handlers)
        entry.second(change);
}

void RecordSet::sortByKey() {
    if (!keyField_ || records_.size() < 2)
        return;
    const auto key = static_cast<std::size_t>(*keyField_);
    // Positions are sorted instead of the records themselves, which makes it possible to find
    // where the current record went.
    std::vector<std::size_t> order(records_.size());
    std::iota(order.begin(), order.end(), 0);
    auto keyOf = [&](std::size_t r) -> std::int64_t {
        const auto* v = std::get_if<std::int32_t>(&records_[r][key]);
        // The 64-bit minimum lies below every 32-bit key, so null sorts ahead even of the smallest
        // real one.
        return v ? *v : std::numeric_limits<std::int64_t>::min(); // null keys first
    };
    // Stable, so records with equal or null keys keep their order from one post to the next.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
    std::vector<Record> sorted;
    sorted.reserve(records_.size());
    int newCurrent = current_;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // order[i] is the old index of the record that goes to place i. For keys 5, 1, 3 the order
        // is 1, 2, 0, so a cursor on record 1 moves to 3.
        if (static_cast<int>(order[i]) == current_ - 1)
            newCurrent = static_cast<int>(i) + 1;
        sorted.push_back(std::move(records_[order[i]]));
    }
    records_ = std::move(sorted);
    current_ = newCurrent;
}

KeepCurrentRecord::~KeepCurrentRecord() {
    // Nothing is done if the position no longer exists or is already current, which avoids a
    // needless notification.
    if (record_ < 1 || record_ > table_.recordCount() || record_ == table_.recNo()) {
        return;
    }
    try {
        // This can throw, because setRecNo calls the observers and their handlers may fail.
        table_.setRecNo(record_);
    } catch (const std::exception&) {
        // The record was there before and nothing removes records meanwhile; a destructor must
        // not throw in any case.
    }
}

} // namespace korva
