#pragma once
// The scenario data file (".krv"): a 256-byte header, then the Ration table's and the Scenario
// table's data packets, each preceded by its size. Everything after the header is stored
// complemented word by word. TRiskData reads and writes it for the main window; the pure
// functions below serve the command line, the tests and the fuzzer.

#include "data/byte_io.h"
#include "data/data_packet.h"
#include "data/marketing_plan.h"
#include "data/record_set.h"
#include "ports/user_prompts.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva {

namespace krv {
constexpr std::uint32_t kMagic = 0x012B6562;
constexpr std::uint32_t kFormatNumber = 101;
constexpr std::size_t kHeaderSize = 256;
// A real scenario data file is a few kilobytes; anything this large is not one.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{16} * 1024 * 1024;
} // namespace krv

// A file whose magic number is wrong: not a scenario data file at all.
class InvalidDataFileError : public FormatError {
public:
    InvalidDataFileError() : FormatError("Invalid Data File") {}
};

// Both tables as a file holds them, and the marketing plans kept after them.
struct ScenarioFileContent {
    PacketTable rations;
    PacketTable scenarios;
    PlanBook plans;
};

// The file's bytes for the two tables' posted records and, when there are any, the plans after
// them (plans_part.h); without plans the file is exactly the two tables.
std::vector<std::uint8_t> WriteScenarioFile(const RecordSet& rations, const RecordSet& scenarios,
                                            const PlanBook& plans = {});

// Parses and checks a whole file: the magic number, both packets, and that each table has the
// fields this program expects (names and types in order) and its records (one ration record, six
// scenarios). What follows the Scenario table's packet is read as the plans part when it is one
// and ignored otherwise, as a reader of the two tables alone ignores it. Throws FormatError with a
// message for the user; InvalidDataFileError ("Invalid Data File") for a wrong magic number.
ScenarioFileContent ReadScenarioFile(std::span<const std::uint8_t> bytes);

// Replaces both tables' fields and records with a file's. Display formats stay the program's.
void ApplyScenarioFile(ScenarioFileContent content, RecordSet& rations, RecordSet& scenarios);

// The main window's caption for a data file:
// "    KORVA (Version 2.11 - Jan. 11, 2008)      - name.krv (folder)".
std::string ScenarioFileCaption(const std::string& fileName);

// Implemented by the main window: show the caption and repaint the grid.
class FileNameDisplay {
public:
    virtual ~FileNameDisplay() = default;
    virtual void showFileName(const std::string& caption) = 0;
};

// What Load or Save did. On failure `error` holds the message that was shown.
struct FileOutcome {
    enum class Kind { Done, NoFile, Failed };
    Kind kind = Kind::Done;
    std::string error;
    bool ok() const { return kind == Kind::Done; }
};

class TRiskData {
public:
    static constexpr std::size_t HeaderSize = krv::kHeaderSize;

    // The tables, plans, prompts and display must outlive this object; display may be null.
    // Everything the file stores is given here, so no user of the file can read or write the
    // tables without the plans.
    TRiskData(RecordSet& rations, RecordSet& scenarios, PlanBook& plans, UserPrompts& prompts,
              FileNameDisplay* display = nullptr, std::string fileName = {});

    // Full path of the current data file; set by the main window before Load and Save.
    std::string FileName;
    // True once a Load or Save of FileName succeeded: before that FileName is only a proposal
    // (the default name), which names no file the user has.
    bool HasFile() const { return hasFile_; }

    // Reads FileName into both tables and the plans, all or nothing: every plan is replaced by the
    // file's, so a file without plans leaves none (each plan takes its defaults). A missing file
    // does nothing; a file that is not a data file ("Invalid Data File") or is damaged shows an
    // "Error" message and leaves the tables, the plans and the caption unchanged.
    FileOutcome Load();

    // Posts pending edits of both tables and writes them with the plans to FileName through
    // WriteFileSafely, so a failure ("Error" message naming the file or folder) leaves the old
    // file as it was.
    FileOutcome Save();

    // Whether the tables' posted content differs from what was last opened or saved (or marked
    // with MarkUnmodified): any field, ration, copy, clear, run result or plan counts.
    bool Modified() const;
    // The tables as they are now count as unmodified.
    void MarkUnmodified();

    // Complements every whole 32-bit word after the header, in place.
    static void InvertBody(std::vector<std::uint8_t>& buffer);

    void ShowFileName();

private:
    std::vector<std::uint8_t> fileImage() const;
    FileOutcome fail(const std::string& message);

    RecordSet& rations_;
    RecordSet& scenarios_;
    PlanBook& plans_;
    UserPrompts& prompts_;
    FileNameDisplay* display_;
    std::vector<std::uint8_t> unmodified_; // the file image of the tables when last opened or saved
    bool hasFile_ = false;
};

} // namespace korva
