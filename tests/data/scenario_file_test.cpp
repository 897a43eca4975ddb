/*
 * Checks that scenario files survive a save and a load, that their bytes follow a fixed layout,
 * and that damaged files are refused without touching the open tables. A round trip uses two
 * sessions that share nothing but a file on disk: one saves through TRiskData, the other loads and
 * is compared with it. The layout and damage tests instead build packets with a separate test
 * encoder, wrap them into a file, and read that, so an error shared by the program's reader and
 * writer still shows. Refusals go through one helper that loads the bad bytes and compares
 * records, position, captions and messages with the state before. The last tests cover what a save
 * leaves in the folder, the window caption and the text code page.
 */
#include "data/byte_io.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "data/windows1252.h"
#include "file_bytes.h"
#include "korva_version.h"
#include "packet_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace korva;
using korva::test::Bytes;
namespace fs = std::filesystem;

using korva::test::ReadBytes;
using korva::test::U32At;
using korva::test::WriteBytes;

// The file's body with the complement undone.
Bytes Uncomplemented(Bytes file) {
    // Complementing is its own inverse, so the call that hides the body also reveals it. The
    // parameter is a copy, which leaves the caller's bytes as they were.
    TRiskData::InvertBody(file);
    return file;
}

// Keeps each caption in order, so a test can count them as well as read them: one for each
// successful load or save, none for a refused one.
struct CaptionRecorder : FileNameDisplay {
    void showFileName(const std::string& caption) override { captions.push_back(caption); }
    std::vector<std::string> captions;
};

// Gives each test an empty folder and a file name in it. Two sessions in one test have separate
// tables and meet only through that file. Both start from the same initial tables, though, so a
// test that wants proof that data came from the disk changes or clears one of them first.
class ScenarioFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("korva_file_test_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was stopped before TearDown can leave this folder behind. It has to go,
        // because one test compares the complete list of names in the folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the name is set here; the file does not exist until a test saves or writes it.
        path = (dir / "set.krv").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh pair of tables, as a second program run would have them.
    struct Session {
        RecordSet rations = CreateRationTable();
        RecordSet scenarios = CreateScenarioTable();
        PlanBook plans;
        CollectingPrompts prompts;
        CaptionRecorder display;
        // Must stay the last member: it is built from references to the tables, plans and prompts
        // and from the display's address, and members are constructed in the order of declaration.
        TRiskData data{rations, scenarios, plans, prompts, &display};
    };

    // Loads `bytes` from the file into a session with the initial tables and expects a refusal
    // that changes nothing. Returns the message shown.
    std::string ExpectRefused(const Bytes& bytes) {
        WriteBytes(path, bytes);
        Session s;
        // Moves off the first record, so that a refused load which sends the table back to its
        // start is caught by the position check below.
        s.scenarios.setRecNo(2);
        s.data.FileName = path;
        // These are copies, taken before the load, so they keep the old contents whatever Load
        // does to the tables.
        const auto rationsBefore = s.rations.records();
        const auto scenariosBefore = s.scenarios.records();
        const FileOutcome outcome = s.data.Load();
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed);
        EXPECT_EQ(s.rations.records(), rationsBefore);
        EXPECT_EQ(s.scenarios.records(), scenariosBefore);
        EXPECT_EQ(s.scenarios.recNo(), 2);
        EXPECT_TRUE(s.display.captions.empty());
        EXPECT_EQ(s.prompts.messages.size(), 1u);
        // EXPECT_EQ does not stop the function, and the ASSERT macros cannot be used in one that
        // returns a value. Without this exit an absent message would mean reading element 0 of an
        // empty vector.
        if (s.prompts.messages.empty())
            return {};
        EXPECT_EQ(s.prompts.messages[0].title, "Error");
        EXPECT_EQ(s.prompts.messages[0].text, outcome.error);
        return outcome.error;
    }

    fs::path dir;
    std::string path;
};

TEST_F(ScenarioFileTest, SaveAndOpenRestoreBothTablesWithNulls) {
    Session a;
    a.scenarios.setRecNo(3);
    // The accent, the dash and the euro sign exist in the 8-bit code page, the Chinese character
    // does not, so this one text shows both outcomes.
    a.scenarios.field("Description").setString("Heifers – café € 中");
    a.scenarios.field("InPrice").setDouble(-0.1);
    // Neither this value nor -0.1 has an exact binary form. The comparison below is for equality,
    // so a file that rounded doubles on the way would fail.
    a.scenarios.field("BreakEven").setDouble(1.0 / 3.0);
    a.scenarios.field("OutDateBkg").clear();
    a.rations.field("Price1").setDouble(180); // a Price1 in the file is kept
    a.rations.field("ANotes").setString("Line 1\r\nLine 2");
    a.data.FileName = path;
    ASSERT_TRUE(a.data.Save().ok()); // pending edits are posted first

    Session b;
    // Without this the second session would already hold the initial values, and fields the load
    // had skipped would still compare equal.
    ClearAllScenarios(b.scenarios);
    b.data.FileName = path;
    ASSERT_TRUE(b.data.Load().ok());
    EXPECT_EQ(b.rations.records(), a.rations.records());
    for (int n = 1; n <= 6; ++n) {
        // Compares field by field rather than whole records because one field, the description of
        // scenario 3, is expected to come back altered.
        for (int f = 0; f < kScenarioFieldCount; ++f) {
            if (n == 3 && f == scenario::Description)
                continue;
            EXPECT_EQ(b.scenarios.fieldAt(n, f).asVariant(), a.scenarios.fieldAt(n, f).asVariant())
                << n << " " << f;
        }
    }
    // Text goes through the 8-bit code page: what it lacks comes back as "?".
    EXPECT_EQ(b.scenarios.fieldAt(3, "Description").asString(), "Heifers – café € ?");
    EXPECT_TRUE(b.scenarios.fieldAt(5, "InWt").isNull());
    EXPECT_EQ(b.rations.field("Price1").asDouble(), 180);
    // The display format and the key field must still be in place once the loaded records are in
    // the table.
    EXPECT_EQ(b.rations.fieldDef(8).displayFormat, "#.##");
    EXPECT_EQ(b.scenarios.keyField(), 0);
    ASSERT_EQ(b.display.captions.size(), 1u);
    EXPECT_EQ(b.display.captions[0],
              "    " KORVA_VERSION_CAPTION "      - set.krv (" + dir.string() + ")");
    EXPECT_TRUE(b.prompts.messages.empty());
}

// Pins the layout: a 256-byte header with the magic at 0, the number 101 at 4, the two packet
// sizes at 8 and 12, and zeros from 16 on. The body follows, each packet preceded by a 4-byte
// length. A failure here means files already on users' disks may no longer match the program.
TEST_F(ScenarioFileTest, HeaderPacketsAndComplementAreLaidOutByteForByte) {
    Session s;
    const Bytes file = WriteScenarioFile(s.rations, s.scenarios);
    const Bytes ration = WritePacket(s.rations);
    const Bytes scenarios = WritePacket(s.scenarios);

    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x62, 0x65, 0x2B, 0x01}));
    EXPECT_EQ(U32At(file, 4), 101u);
    EXPECT_EQ(U32At(file, 8), ration.size());
    EXPECT_EQ(U32At(file, 12), scenarios.size());
    EXPECT_EQ(std::count(file.begin() + 16, file.begin() + 256, 0), 240);
    // The body opens with the ration packet's length, stored complemented, while the same number
    // at offset 8 of the header is stored plainly.
    EXPECT_EQ(U32At(file, 256), ~static_cast<std::uint32_t>(ration.size()));
    ASSERT_EQ(file.size(), 256 + 4 + ration.size() + 4 + scenarios.size());

    const Bytes plain = Uncomplemented(file);
    // 260 is the 256-byte header plus the 4-byte length in front of the first packet.
    EXPECT_TRUE(std::equal(ration.begin(), ration.end(), plain.begin() + 260));
    // First-record offsets in the packet headers.
    EXPECT_EQ(ration[22] | (ration[23] << 8), 1213);
    EXPECT_EQ(scenarios[22] | (scenarios[23] << 8), 1235);
    EXPECT_EQ(ration[12] | (ration[13] << 8), 89);
    EXPECT_EQ(U32At(ration, 14), 1u);
    EXPECT_EQ(scenarios[12] | (scenarios[13] << 8), 63);
    EXPECT_EQ(U32At(scenarios, 14), 6u);

    // The program's writer and the independent encoding agree on every byte.
    test::PacketPlan plan{RationFieldDefs(), std::nullopt, {test::Plain(s.rations.records()[0])}};
    // A round trip alone cannot find a mistake made alike in writing and reading. Here the
    // expected bytes come from the test's own encoder, with no key field for the rations and field
    // 0 as the key for the scenarios.
    EXPECT_EQ(ration, test::BuildPacket(plan));
    test::PacketPlan scenarioPlan{ScenarioFieldDefs(), 0, {}};
    for (const Record& r : s.scenarios.records())
        scenarioPlan.records.push_back(test::Plain(r));
    EXPECT_EQ(scenarios, test::BuildPacket(scenarioPlan));
    EXPECT_EQ(file, test::BuildFile(ration, scenarios));
}

// The complement works on whole 4-byte words, so a body whose length is not a multiple of 4 ends
// in bytes stored as they are. With a body of 10 bytes, for example, the first 8 are flipped and
// the last 2 are not.
TEST_F(ScenarioFileTest, BodyWithRemainderTwoKeepsItsLastBytesAsTheyAre) {
    Session s;
    // Lengthen a description until the body's length leaves a remainder of 2.
    std::string text;
    for (;;) {
        s.scenarios.setRecNo(1);
        s.scenarios.field("Description").setString(text);
        // The writer is called directly here, without Save(), which posts pending edits itself, so
        // the edit is posted by hand before the length is measured.
        s.scenarios.post();
        if ((WriteScenarioFile(s.rations, s.scenarios).size() - 256) % 4 == 2)
            break;
        text += "x";
    }
    const Bytes file = WriteScenarioFile(s.rations, s.scenarios);
    const Bytes packet = WritePacket(s.scenarios);
    EXPECT_EQ(file[file.size() - 2], packet[packet.size() - 2]);
    EXPECT_EQ(file[file.size() - 1], packet[packet.size() - 1]);
    // The third byte from the end belongs to the last whole word and so is flipped. This marks the
    // exact border between the two treatments.
    EXPECT_EQ(file[file.size() - 3], static_cast<std::uint8_t>(~packet[packet.size() - 3]));

    WriteBytes(path, file);
    Session t;
    t.data.FileName = path;
    ASSERT_TRUE(t.data.Load().ok());
    EXPECT_EQ(t.scenarios.records(), s.scenarios.records());
}

// The lengths sit around the borders: up to 256 there is no body, 259 leaves 3 bytes and no whole
// word, 260, 262 and 263 give one word, and 264 gives two.
TEST_F(ScenarioFileTest, InvertBodyComplementsWholeWordsAfterTheHeader) {
    for (std::size_t length : {0u, 100u, 256u, 259u, 260u, 262u, 263u, 264u}) {
        Bytes buffer(length);
        for (std::size_t i = 0; i < length; ++i)
            buffer[i] = static_cast<std::uint8_t>(i * 7);
        const Bytes before = buffer;
        TRiskData::InvertBody(buffer);
        // The integer division drops the incomplete word: for 263, 7 / 4 * 4 is 4. The test for
        // more than 256 comes first because the lengths are unsigned, and 100 - 256 would wrap
        // round to a huge number.
        const std::size_t complemented = length > 256 ? (length - 256) / 4 * 4 : 0;
        for (std::size_t i = 0; i < length; ++i) {
            const bool flipped = i >= 256 && i < 256 + complemented;
            EXPECT_EQ(buffer[i], flipped ? static_cast<std::uint8_t>(~before[i]) : before[i])
                << length << " " << i;
        }
    }
}

// Spoils the header's format number, both packet sizes and a reserved byte, and still expects a
// full load. A reader that relied on the sizes in the header instead of the lengths in the body
// would fail here.
TEST_F(ScenarioFileTest, HeaderNumbersOtherThanTheMagicAreNotExamined) {
    Session s;
    Bytes file = WriteScenarioFile(s.rations, s.scenarios);
    file[4] = 7;                                 // format number
    file[8] = 0xFF, file[9] = 0xFF;              // Nr
    file[12] = 0x01, file[13] = 0, file[14] = 0; // Ns
    file[100] = 0xAA;                            // reserved
    WriteBytes(path, file);
    Session t;
    ClearAllScenarios(t.scenarios);
    t.data.FileName = path;
    ASSERT_TRUE(t.data.Load().ok());
    EXPECT_EQ(t.scenarios.records(), s.scenarios.records());
}

// Reads the content directly, without a TRiskData. The key field and the records must come out the
// same when the packet's parameters stand in another order and one of them is unknown, so a reader
// may neither count on positions nor stop at a name it does not know.
TEST_F(ScenarioFileTest, ParametersInAnyOrderAndUnknownOnesAreAccepted) {
    Session s;
    test::PacketPlan rationPlan{
        RationFieldDefs(), std::nullopt, {test::Plain(s.rations.records()[0])}};
    rationPlan.lcidFirst = true;
    rationPlan.unknownParameter = true;
    test::PacketPlan scenarioPlan{ScenarioFieldDefs(), 0, {}};
    for (const Record& r : s.scenarios.records())
        scenarioPlan.records.push_back(test::Plain(r));
    scenarioPlan.lcidFirst = true;
    scenarioPlan.unknownParameter = true;
    const ScenarioFileContent content = ReadScenarioFile(
        test::BuildFile(test::BuildPacket(rationPlan), test::BuildPacket(scenarioPlan)));
    EXPECT_EQ(content.scenarios.keyField, 0);
    EXPECT_EQ(content.scenarios.records, s.scenarios.records());
}

// An absent file is an outcome of its own, NoFile rather than Failed. That difference keeps it
// silent, whereas a refused file shows one message.
TEST_F(ScenarioFileTest, AMissingFileChangesNothingSilently) {
    Session s;
    s.data.FileName = (dir / "nope.krv").string();
    EXPECT_EQ(s.data.Load().kind, FileOutcome::Kind::NoFile);
    EXPECT_TRUE(s.prompts.messages.empty());
    EXPECT_TRUE(s.display.captions.empty());
}

// Files too short to hold the 4 magic bytes, the empty one included, get the same message as a
// file with a wrong fourth byte.
TEST_F(ScenarioFileTest, WrongMagicIsAnInvalidDataFile) {
    Session s;
    Bytes file = WriteScenarioFile(s.rations, s.scenarios);
    file[3] = 0x02;
    EXPECT_EQ(ExpectRefused(file), "Invalid Data File");
    EXPECT_EQ(ExpectRefused(Bytes{0x62, 0x65}), "Invalid Data File");
    EXPECT_EQ(ExpectRefused(Bytes{}), "Invalid Data File");
}

TEST_F(ScenarioFileTest, EveryTruncationIsRefusedAndChangesNothing) {
    Session s;
    const Bytes file = WriteScenarioFile(s.rations, s.scenarios);
    // Starts at 4 because shorter files fail on the magic, which has its own test. The step of 97
    // shares no factor with the 4-byte words, so the cuts at 4, 101, 198, 295 and so on fall at
    // varying places within a word.
    for (std::size_t length = 4; length < file.size(); length += 97)
        EXPECT_FALSE(ExpectRefused(Bytes(file.begin(), file.begin() + length)).empty()) << length;
    // One byte short is the narrowest case: everything before it is in order, and only the last
    // packet's stated length exceeds what is left.
    const std::string message = ExpectRefused(Bytes(file.begin(), file.end() - 1));
    EXPECT_NE(message.find("ends inside the scenario table's packet"), std::string::npos)
        << message;
    EXPECT_NE(message.find("is damaged and was not opened"), std::string::npos) << message;
}

TEST_F(ScenarioFileTest, DamagedPacketsAreRefusedWithAReason) {
    Session s;
    const Bytes ration = WritePacket(s.rations);
    const Bytes scenarios = WritePacket(s.scenarios);
    // One changed byte in one of the two packets, with a fragment of the message it must cause.
    // The offsets count from the packet's start, not the file's: 1235 is where the scenario
    // packet's first record begins, as the layout test checks, so 1235 + 1 is that record's second
    // byte.
    struct Damage {
        const char* what;
        bool inScenarios;
        std::size_t offset;
        std::uint8_t value;
        const char* reason;
    } damages[] = {
        {"packet magic", false, 0, 0x00, "is not a data packet"},
        {"record count", true, 14, 0xFF, "claims"},
        {"first record offset", false, 22, 0x00, "gives its first record"},
        {"field type", true, 24 + 5, 0x3F, "cannot read"},
        {"field state 3", true, 1235 + 1, 0xFF, "unknown field state"},
    };
    for (const auto& d : damages) {
        // Fresh copies each round, so damage does not add up and each message answers to a single
        // byte. BuildFile wraps the packets after the change, which keeps the surrounding file in
        // order.
        Bytes r = ration, sc = scenarios;
        (d.inScenarios ? sc : r)[d.offset] = d.value;
        const std::string message = ExpectRefused(test::BuildFile(r, sc));
        EXPECT_NE(message.find(d.reason), std::string::npos) << d.what << ": " << message;
    }
}

TEST_F(ScenarioFileTest, TablesWithOtherFieldsOrRecordCountsAreRefused) {
    Session s;
    const Bytes ration = WritePacket(s.rations);
    // Builds a well-formed file around a good ration packet, so a refusal can only be about the
    // scenario table's fields or records and not about the encoding.
    auto scenarioFile = [&](std::vector<FieldDef> fields, std::vector<Record> records) {
        test::PacketPlan plan{std::move(fields), 0, {}};
        for (const Record& r : records)
            plan.records.push_back(test::Plain(r));
        return test::BuildFile(ration, test::BuildPacket(plan));
    };
    std::vector<FieldDef> renamed = ScenarioFieldDefs();
    renamed[3].name = "Weight";
    EXPECT_NE(ExpectRefused(scenarioFile(renamed, s.scenarios.records()))
                  .find("has a field \"Weight\" where \"InWt\" belongs"),
              std::string::npos);

    std::vector<FieldDef> retyped = ScenarioFieldDefs();
    retyped[scenario::X1].type = FieldType::Integer;
    EXPECT_NE(ExpectRefused(scenarioFile(retyped, s.scenarios.records())).find("X1"),
              std::string::npos);

    std::vector<Record> five(s.scenarios.records().begin(), s.scenarios.records().end() - 1);
    EXPECT_NE(ExpectRefused(scenarioFile(ScenarioFieldDefs(), five)).find("5 records instead of 6"),
              std::string::npos);
}

// A scenario packet that carries a change log: the table as saved is the latest version of each
// record that is not deleted.
class ChangeLogTest : public ScenarioFileTest {
protected:
    // The log is a flat list of triples: the number of a record in the packet counted from 1, the
    // number of the record it replaces or 0 for none, and the kind of change. Thus 7, 2, 8 says
    // that record 7 is a changed version of record 2.
    Bytes FileWith(const std::vector<test::RawRecord>& records, std::vector<std::int32_t> log) {
        test::PacketPlan plan{ScenarioFieldDefs(), 0, records, std::move(log)};
        return test::BuildFile(WritePacket(initial.rations), test::BuildPacket(plan));
    }
    // Scenario numbers start at 1 and vector positions at 0, hence n - 1. The tests pass status 1
    // for a record that a later version replaces.
    test::RawRecord Original(int n, std::uint8_t status = 0) {
        return test::Plain(initial.scenarios.records()[static_cast<std::size_t>(n - 1)], status);
    }
    // A new version of scenario n: Description and InWt changed, everything else unchanged.
    test::RawRecord NewVersion(int n, const std::string& description, double inWt) {
        // Each field begins in state 2, unchanged, and carries no value of its own. State 0 marks
        // a field with a value and state 1 a null, so an empty value alone does not say which of
        // the two is meant.
        test::RawRecord r{packet::kStatusModified,
                          std::vector<std::uint8_t>(kScenarioFieldCount, 2),
                          Record(kScenarioFieldCount)};
        r.states[scenario::Description] = 0;
        r.values[scenario::Description] = description;
        r.states[scenario::InWt] = 0;
        r.values[scenario::InWt] = inWt;
        r.states[scenario::ROE] = 1; // cleared in this version
        (void)n;
        // The number n leaves no trace in the record. Which scenario a version belongs to is
        // decided by the log alone, so the two have to be kept in step in each test.
        return r;
    }
    Session initial;
};

// Follows the log through nine stored records: 8 replaces 7 and 7 replaces 2, so these three
// collapse into one scenario, and 9 is dropped as deleted. Six remain. A field left unchanged in
// both edits, such as InPrice, has to be fetched through 8 and 7 from record 2.
TEST_F(ChangeLogTest, ChangedRecordsShowTheirLatestVersion) {
    // Scenario 2 changed twice (a version of a version), scenario 7 inserted and deleted again.
    test::RawRecord inserted = Original(6, 0x04 | packet::kStatusDeleted);
    // Gives the copy of scenario 6 a key of its own, so that it stands for a new scenario and not
    // for a second number 6.
    inserted.values[scenario::SNum] = std::int32_t{7};
    const Bytes file =
        FileWith({Original(1), Original(2, 1), Original(3), Original(4), Original(5), Original(6),
                  NewVersion(2, "First edit", 400), NewVersion(2, "Second edit", 410), inserted},
                 {7, 2, 8, 8, 7, 8, 9, 0, 4});
    const ScenarioFileContent content = ReadScenarioFile(file);
    ASSERT_EQ(content.scenarios.records.size(), 6u);
    WriteBytes(path, file);
    Session s;
    s.data.FileName = path;
    ASSERT_TRUE(s.data.Load().ok());
    // The latest version of scenario 2 is stored after scenario 6, so a table that kept the
    // packet's order would not have it in second place.
    EXPECT_EQ(s.scenarios.fieldAt(2, "SNum").asInteger(), 2); // key order restored
    EXPECT_EQ(s.scenarios.fieldAt(2, "Description").asString(), "Second edit");
    EXPECT_EQ(s.scenarios.fieldAt(2, "InWt").asDouble(), 410);
    EXPECT_TRUE(s.scenarios.fieldAt(2, "ROE").isNull());
    // Unchanged fields come from the first version.
    EXPECT_EQ(s.scenarios.fieldAt(2, "InPrice").asDouble(), 1.25);
    EXPECT_TRUE(s.scenarios.fieldAt(2, "BreakEven").isNull());
    EXPECT_EQ(s.scenarios.fieldAt(2, "InDate").asInteger(), 732453);
    for (int n : {1, 3, 4, 5, 6}) {
        for (int f = 0; f < kScenarioFieldCount; ++f)
            EXPECT_EQ(s.scenarios.fieldAt(n, f).asVariant(),
                      initial.scenarios.fieldAt(n, f).asVariant());
    }

    // Saved again, it is a plain file without a change log.
    ASSERT_TRUE(s.data.Save().ok());
    // The complement has to be undone before the search. In the stored bytes the name would not be
    // readable, and the check would pass even with a change log present.
    const Bytes plain = Uncomplemented(ReadBytes(path));
    const std::string text(plain.begin(), plain.end());
    EXPECT_EQ(text.find("CHANGE_LOG"), std::string::npos);
}

// Each log has one fault against a packet of seven records, the seventh being a new version of
// scenario 2. Zero is refused as a record number but has a meaning as a prior number: no prior.
// That fails as well for record 7, whose unchanged fields then have nowhere to come from.
TEST_F(ChangeLogTest, BrokenChangeLogsAreRefusedWithAReason) {
    const std::vector<test::RawRecord> base = {Original(1),
                                               Original(2, 1),
                                               Original(3),
                                               Original(4),
                                               Original(5),
                                               Original(6),
                                               NewVersion(2, "Edit", 400)};
    struct Case {
        std::vector<std::int32_t> log;
        const char* reason;
    } cases[] = {
        {{9, 2, 8}, "refers to record 9, but the packet holds 7 records"},
        {{7, 8, 8}, "refers to record 8"},
        {{7, -1, 8}, "refers to record -1"},
        {{0, 2, 8}, "refers to record 0"},
        {{7, 7, 8}, "a version of itself"},
        {{7, 2, 8, 7, 3, 8}, "two prior versions"},
        {{7, 0, 4}, "has no prior version"},
        {{7, 2}, "not a list of triples"},
    };
    for (const auto& c : cases) {
        const std::string message = ExpectRefused(FileWith(base, c.log));
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // Two new versions that name each other as prior: a cycle.
    const std::string cycle =
        ExpectRefused(FileWith({Original(1), Original(3), Original(4), Original(5), Original(6),
                                NewVersion(2, "a", 1), NewVersion(2, "b", 2)},
                               {6, 7, 8, 7, 6, 8}));
    EXPECT_NE(cycle.find("cycle"), std::string::npos) << cycle;
}

TEST_F(ScenarioFileTest, SavingTouchesNoOtherFileAndAFailureSaysWhere) {
    Session s;
    s.data.FileName = path;
    // A file of the user's that happens to carry a name a save might pick for its own use.
    const Bytes unrelated = {1, 2, 3};
    WriteBytes(path + ".saving", unrelated);
    // Saves twice because the cases differ: the first creates the file, the second replaces one
    // that exists. Neither may disturb the neighbouring file or leave another behind.
    ASSERT_TRUE(s.data.Save().ok());
    ASSERT_TRUE(s.data.Save().ok());
    EXPECT_EQ(ReadBytes(path + ".saving"), unrelated);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"set.krv", "set.krv.saving"}));

    // Two missing levels. The message has to name the file's immediate folder, not the file and
    // not the first level that is absent.
    const fs::path missing = dir / "no" / "such";
    s.data.FileName = (missing / "folder.krv").string();
    const FileOutcome failed = s.data.Save();
    EXPECT_EQ(failed.kind, FileOutcome::Kind::Failed);
    EXPECT_EQ(failed.error, "Cannot create a file in the folder \"" + missing.string() +
                                "\": No such file or directory.");
    ASSERT_EQ(s.prompts.messages.size(), 1u);
    EXPECT_EQ(s.prompts.messages[0].title, "Error");
    EXPECT_EQ(s.prompts.messages[0].text, failed.error);
    EXPECT_EQ(s.display.captions.size(), 2u); // the failed save did not show its name
}

// Guards against anything in the file that depends on the moment or the session. The second
// session's scenarios are cleared before loading, so the equal bytes are owed to what was read.
TEST_F(ScenarioFileTest, SavedAgainAFileIsByteIdentical) {
    Session a;
    a.data.FileName = path;
    ASSERT_TRUE(a.data.Save().ok());
    const Bytes first = ReadBytes(path);
    Session b;
    ClearAllScenarios(b.scenarios);
    b.data.FileName = path;
    ASSERT_TRUE(b.data.Load().ok());
    ASSERT_TRUE(b.data.Save().ok());
    EXPECT_EQ(ReadBytes(path), first);
}

TEST(ScenarioFileNames, Caption) {
    EXPECT_EQ(ScenarioFileCaption("/home/user/data/herd.krv"),
              "    " KORVA_VERSION_CAPTION "      - herd.krv (/home/user/data)");
}

TEST(Windows1252, ConvertsBothWays) {
    EXPECT_EQ(Windows1252ToUtf8("caf\xE9 \x80 \x93x\x94"), "café € “x”");
    EXPECT_EQ(Utf8ToWindows1252("café € “x”"), "caf\xE9 \x80 \x93x\x94");
    EXPECT_EQ(Utf8ToWindows1252("中文 ok"), "?? ok");
    EXPECT_EQ(Utf8ToWindows1252("bad \xFF\xC3"), "bad ??");
    // Every byte survives a round trip, the undefined ones included.
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

} // namespace
