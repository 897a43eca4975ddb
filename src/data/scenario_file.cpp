/*
 * Turns the two tables and the marketing plans into one byte image and back, and ties that image
 * to a named file on disk. Saving posts pending edits, builds the image and hands it to
 * WriteFileSafely. Loading runs the other way: the bytes are parsed and checked into a separate
 * ScenarioFileContent, and only then do the plans and tables change. The same image also serves
 * change tracking, since the state counts as modified when a freshly built image differs from the
 * one kept at the last load, save or mark.
 */
#include "data/scenario_file.h"

#include "data/byte_io.h"
#include "data/plans_part.h"
#include "data/ration_table.h"
#include "data/safe_file_writer.h"
#include "data/scenario_table.h"
#include "korva_version.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>

namespace korva {
namespace {

namespace fs = std::filesystem;

// Words for CheckTable's message about a field stored with the wrong type; the final return covers
// a value outside the enumeration.
const char* TypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Double:
        return "floating point";
    case FieldType::Date:
        return "date";
    case FieldType::String:
        return "text";
    case FieldType::Memo:
        return "memo";
    }
    return "unknown";
}

// The program addresses fields by position and by name, so a table must have exactly the fields
// it knows, and the records the windows show.
void CheckTable(const PacketTable& table, const std::vector<FieldDef>& expected,
                std::size_t expectedRecords, const std::string& what) {
    // The count is compared first because the loop indexes the file's fields by the expected
    // positions. A field's size and display format are not compared. The messages carry no full
    // stop, as Load adds one.
    if (table.fields.size() != expected.size())
        throw FormatError(what + " has " + std::to_string(table.fields.size()) +
                          " fields instead of " + std::to_string(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FieldDef& got = table.fields[i];
        if (got.name != expected[i].name)
            throw FormatError(what + " has a field \"" + got.name + "\" where \"" +
                              expected[i].name + "\" belongs");
        if (got.type != expected[i].type)
            throw FormatError(what + " stores the field \"" + got.name + "\" as " +
                              TypeName(got.type) + " instead of " + TypeName(expected[i].type));
    }
    if (table.records.size() != expectedRecords)
        throw FormatError(what + " holds " + std::to_string(table.records.size()) +
                          " records instead of " + std::to_string(expectedRecords));
}

// Stores the lowest byte first: 101 becomes 65 00 00 00 in hexadecimal. The buffer must already
// hold four bytes from the offset on, since nothing is checked or grown here.
void PutU32(std::vector<std::uint8_t>& buffer, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        buffer[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A stream can fail without setting errno, for example when the file became shorter after its size
// was taken; zero then gives the general text.
std::string SystemMessage(int error) {
    return error != 0 ? std::generic_category().message(error) : "The file could not be read";
}

} // namespace

// With packets of 1000 and 3000 bytes and no plans, the image has 256 + 4 + 1000 + 4 + 3000 = 4264
// bytes. The two sizes appear twice: complemented in front of each packet, and plain in the
// header.
std::vector<std::uint8_t> WriteScenarioFile(const RecordSet& rations, const RecordSet& scenarios,
                                            const PlanBook& plans) {
    const std::vector<std::uint8_t> rationPacket = WritePacket(rations);
    const std::vector<std::uint8_t> scenarioPacket = WritePacket(scenarios);
    const auto nr = static_cast<std::uint32_t>(rationPacket.size());
    const auto ns = static_cast<std::uint32_t>(scenarioPacket.size());

    ByteWriter file;
    for (std::size_t i = 0; i < krv::kHeaderSize; ++i)
        file.u8(0); // the header is filled in after the body is complemented
    file.u32(nr);
    file.raw(rationPacket);
    file.u32(ns);
    file.raw(scenarioPacket);
    // An empty part gets no size word either, so the image then ends with the scenario packet.
    if (const std::vector<std::uint8_t> part = WritePlansPart(plans); !part.empty()) {
        file.u32(static_cast<std::uint32_t>(part.size()));
        file.raw(part);
    }
    std::vector<std::uint8_t> buffer = std::move(file.bytes());
    TRiskData::InvertBody(buffer);
    PutU32(buffer, 0, krv::kMagic);
    PutU32(buffer, 4, krv::kFormatNumber);
    PutU32(buffer, 8, nr);
    PutU32(buffer, 12, ns);
    return buffer;
}

ScenarioFileContent ReadScenarioFile(std::span<const std::uint8_t> bytes) {
    ByteReader header(bytes, "The data file");
    // The length test comes first, so an empty or very short file is reported as an invalid data
    // file without a read past its end.
    if (bytes.size() < 4 || header.u32() != krv::kMagic)
        throw InvalidDataFileError();
    // The format number and the sizes in the header are not used: the body carries the sizes.
    std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
    // Complementing twice restores the bytes, so reading uses the same function as writing. It
    // works on a copy because the caller's bytes are read-only.
    TRiskData::InvertBody(buffer);
    ByteReader body(buffer, "The data file");
    body.skip(krv::kHeaderSize);
    auto packetBytes = [&body](const std::string& table) {
        const std::uint32_t size = body.u32();
        // Checked before the bytes are taken so the message can name the table: a size of 5000
        // with 1200 bytes left reports "1200 of its 5000 bytes".
        if (size > body.remaining())
            throw FormatError("The data file ends inside the " + table + "'s packet (" +
                              std::to_string(body.remaining()) + " of its " + std::to_string(size) +
                              " bytes are present)");
        return body.take(size);
    };
    const auto rationBytes = packetBytes("ration table");
    const auto scenarioBytes = packetBytes("scenario table");
    // Anything after the two tables is the plans part when it begins with its tag; a reader of
    // the two tables alone never looks there, so neither does this one for anything else.
    std::span<const std::uint8_t> planBytes;
    if (body.remaining() >= 8) {
        const std::uint32_t size = body.u32();
        // The size is cut to what is left because these bytes may be no plans part at all. If 20
        // bytes follow the tables and their first word reads 1000, the remaining 16 are examined:
        // without the tag they are ignored, with it the file is reported as cut short.
        const std::span<const std::uint8_t> rest =
            body.take(std::min<std::size_t>(size, body.remaining()));
        if (IsPlansPart(rest)) {
            if (rest.size() < size)
                throw FormatError("The data file ends inside its marketing plans (" +
                                  std::to_string(rest.size()) + " of their " +
                                  std::to_string(size) + " bytes are present)");
            planBytes = rest;
        }
    }

    ScenarioFileContent content;
    content.rations = ReadPacket(rationBytes, "The ration table's packet");
    content.scenarios = ReadPacket(scenarioBytes, "The scenario table's packet");
    CheckTable(content.rations, RationFieldDefs(), 1, "The ration table");
    CheckTable(content.scenarios, ScenarioFieldDefs(), kScenarioCount, "The scenario table");
    if (!planBytes.empty())
        content.plans = ReadPlansPart(planBytes);
    return content;
}

void ApplyScenarioFile(ScenarioFileContent content, RecordSet& rations, RecordSet& scenarios) {
    // Formats are matched by position, which is sound because ReadScenarioFile has already checked
    // the order of the fields.
    auto withFormats = [](std::vector<FieldDef> fields, const std::vector<FieldDef>& program) {
        for (std::size_t i = 0; i < fields.size() && i < program.size(); ++i)
            fields[i].displayFormat = program[i].displayFormat;
        return fields;
    };
    std::vector<FieldDef> rationFields =
        withFormats(std::move(content.rations.fields), RationFieldDefs());
    std::vector<FieldDef> scenarioFields =
        withFormats(std::move(content.scenarios.fields), ScenarioFieldDefs());
    rations.replaceAll(std::move(rationFields), std::move(content.rations.records),
                       content.rations.keyField);
    scenarios.replaceAll(std::move(scenarioFields), std::move(content.scenarios.records),
                         content.scenarios.keyField);
}

std::string ScenarioFileCaption(const std::string& fileName) {
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(fileName), ec);
    if (ec)
        path = fs::path(fileName);
    std::string folder = path.parent_path().string();
    // Stops at one character so that the root folder keeps its slash.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return "    " KORVA_VERSION_CAPTION "      - " + path.filename().string() + " (" + folder + ")";
}

TRiskData::TRiskData(RecordSet& rations, RecordSet& scenarios, PlanBook& plans,
                     UserPrompts& prompts, FileNameDisplay* display, std::string fileName)
    : FileName(std::move(fileName)), rations_(rations), scenarios_(scenarios), plans_(plans),
      prompts_(prompts), display_(display) {
    // Needs the table and plan references to be bound already; a new object therefore starts out
    // unmodified.
    MarkUnmodified();
}

std::vector<std::uint8_t> TRiskData::fileImage() const {
    return WriteScenarioFile(rations_, scenarios_, plans_);
}

// Rebuilds the whole image on each call. This relies on equal content giving equal bytes, so a
// value changed and then set back counts as unmodified again. An edit that is not yet posted does
// not count.
bool TRiskData::Modified() const {
    return fileImage() != unmodified_;
}

void TRiskData::MarkUnmodified() {
    unmodified_ = fileImage();
}

void TRiskData::InvertBody(std::vector<std::uint8_t>& buffer) {
    // Without this test the unsigned subtraction below would wrap around for a buffer shorter than
    // the header.
    if (buffer.size() <= HeaderSize)
        return;
    // One to three bytes left over at the end stay as they are: a 10-byte body has two whole
    // words, so 8 bytes are complemented and 2 are not.
    const std::size_t words = (buffer.size() - HeaderSize) / 4;
    for (std::size_t i = 0; i < 4 * words; ++i)
        buffer[HeaderSize + i] = static_cast<std::uint8_t>(~buffer[HeaderSize + i]);
}

// Shows the message and also returns it, so a caller of Load or Save need not show it again.
FileOutcome TRiskData::fail(const std::string& message) {
    prompts_.showMessage("Error", message);
    return {FileOutcome::Kind::Failed, message};
}

FileOutcome TRiskData::Load() {
    const fs::path path(FileName);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return {FileOutcome::Kind::NoFile, {}};

    const std::string quoted = "\"" + FileName + "\"";
    const auto size = fs::file_size(path, ec);
    if (ec)
        return fail("Cannot open file " + quoted + ". " + ec.message());
    // Tested before the buffer is allocated, so the file's size cannot demand more than 16 MiB.
    if (size > krv::kMaxFileSize)
        return fail("Cannot open file " + quoted + ". It is too large to be a scenario data file.");

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    // Clears a value left by an earlier call, which SystemMessage would otherwise report as the
    // reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(buffer.data()),
                        static_cast<std::streamsize>(buffer.size())))
        return fail("Cannot open file " + quoted + ". " + SystemMessage(errno));

    ScenarioFileContent content;
    try {
        // InvalidDataFileError derives from FormatError, so its handler must stand first or a
        // foreign file would be called damaged.
        content = ReadScenarioFile(buffer);
    } catch (const InvalidDataFileError& e) {
        return fail(e.what());
    } catch (const FormatError& e) {
        return fail("The file " + quoted + " is damaged and was not opened. " + e.what() + ".");
    }
    // The plans are copied before the content is moved away. They are also in place before the
    // tables are replaced, so observers notified by the tables already find the new plans.
    plans_ = content.plans;
    ApplyScenarioFile(std::move(content), rations_, scenarios_);
    hasFile_ = true;
    // Must follow the replacement, because it takes the image of whatever the tables hold now.
    MarkUnmodified();
    ShowFileName();
    return {};
}

FileOutcome TRiskData::Save() {
    // The image holds posted records only, so an edit still pending would be missing from the
    // file.
    rations_.post();
    scenarios_.post();
    const std::vector<std::uint8_t> buffer = fileImage();

    const FileWriteResult written = WriteFileSafely(FileName, buffer);
    if (!written.ok())
        return fail(written.error);
    // Keeps the very bytes that were written. After a failure this is not reached, so the changes
    // still count as unsaved.
    unmodified_ = buffer;
    hasFile_ = true;
    ShowFileName();
    return {};
}

void TRiskData::ShowFileName() {
    if (display_)
        display_->showFileName(ScenarioFileCaption(FileName));
}

} // namespace korva
