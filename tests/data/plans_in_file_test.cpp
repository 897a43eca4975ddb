// Marketing plans kept with the scenario data file: after the two tables, inside the complemented
// body, where a reader of the two tables alone never looks.

#include "data/byte_io.h"
#include "data/plans_part.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "file_bytes.h"
#include "packet_builder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace korva;
using korva::test::Bytes;
namespace fs = std::filesystem;

using korva::test::ReadBytes;
using korva::test::U32At;
using korva::test::WriteBytes;

// A reader of the two tables alone, step by step as the file layout describes its loading:
// check the magic number, complement the body, read Nr and the ration packet, Ns and the
// scenario packet. It never looks further.
ScenarioFileContent ReadTwoTables(Bytes file) {
    if (U32At(file, 0) != 0x012B6562)
        throw InvalidDataFileError();
    // The sizes and packets are readable only after this call. It works on the function's own
    // copy, so the caller's bytes stay complemented.
    TRiskData::InvertBody(file);
    // The body starts at 256 with the four bytes of nr, so the ration packet is at 260. With nr =
    // 1000, ns is read at 1260 and the scenario packet starts at 1264.
    const std::uint32_t nr = U32At(file, 256);
    const std::span<const std::uint8_t> all(file);
    ScenarioFileContent content;
    content.rations = ReadPacket(all.subspan(260, nr), "ration packet");
    const std::uint32_t ns = U32At(file, 260 + nr);
    content.scenarios = ReadPacket(all.subspan(264 + nr, ns), "scenario packet");
    return content;
}

// Four plans, two of them of different kinds for scenario 1. The test of damaged plans patches
// their encoded form by offset and expects "4 fit" in a message, so changing these plans means
// adjusting the offsets and texts there.
PlanBook SomePlans() {
    PlanBook plans;
    plans.set(1, {PlanKind::Hedge, 50.0, 1.0125, 0.001});
    plans.set(1, {PlanKind::Put, 100.0, 0.95, 0.0234});
    plans.set(4, {PlanKind::Forward, 12.5, 1.3, 0.0});
    plans.set(6, {PlanKind::Floor, 0.0, 0.0, 0.0});
    return plans;
}

class PlansInFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the name of the running test, so tests of this fixture running
        // side by side do not touch each other's file.
        dir = fs::temp_directory_path() /
              ("korva_plans_file_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left files behind, so the directory is emptied before
        // use as well as after it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "set.krv").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // One open program with its own tables and plans. Members are constructed in the order of
    // declaration, so data has to stay last: it is built from the four above it. Tests change
    // those members directly and expect data to see it.
    struct Session {
        RecordSet rations = CreateRationTable();
        RecordSet scenarios = CreateScenarioTable();
        PlanBook plans;
        CollectingPrompts prompts;
        TRiskData data{rations, scenarios, plans, prompts};
    };

    fs::path dir;
    std::string path;
};

TEST_F(PlansInFileTest, AFileWithoutPlansIsExactlyTheTwoTables) {
    // The session is saved with its default tables and without any plan being set.
    Session s;
    s.data.FileName = path;
    ASSERT_TRUE(s.data.Save().ok());
    const Bytes saved = ReadBytes(path);
    EXPECT_EQ(saved, WriteScenarioFile(s.rations, s.scenarios));
    // The body ends with the scenario packet: 256 + 4 + Nr + 4 + Ns bytes.
    EXPECT_EQ(saved.size(), 264u + U32At(saved, 8) + U32At(saved, 12));
}

TEST_F(PlansInFileTest, PlansRoundTripAndCountAsAChange) {
    Session a;
    a.data.FileName = path;
    EXPECT_FALSE(a.data.Modified());
    // Assigned behind the back of data, which still has to notice: Modified() must reflect the
    // plans as they are now.
    a.plans = SomePlans();
    EXPECT_TRUE(a.data.Modified()); // the close question asks to save plans
    ASSERT_TRUE(a.data.Save().ok());
    EXPECT_FALSE(a.data.Modified());

    Session b;
    b.plans.set(2, {PlanKind::Hedge, 10, 1, 0}); // replaced by the file's
    b.data.FileName = path;
    ASSERT_TRUE(b.data.Load().ok());
    EXPECT_EQ(b.plans, SomePlans());
    EXPECT_EQ(b.plans.find(2, PlanKind::Hedge), nullptr);
    EXPECT_EQ(b.scenarios.records(), a.scenarios.records());
    EXPECT_FALSE(b.data.Modified());
    ASSERT_TRUE(b.data.Save().ok());
    // Loading and saving again must give the very bytes that the first session's tables and plans
    // encode to, so nothing is lost or reordered on the way.
    EXPECT_EQ(ReadBytes(path), WriteScenarioFile(a.rations, a.scenarios, SomePlans()));

    // Opening a file without plans takes the plans away with the rest of the old set.
    Session c;
    c.data.FileName = path;
    // Overwrites the same file from a fresh session without plans, while b still holds the four it
    // loaded before.
    ASSERT_TRUE(c.data.Save().ok());
    ASSERT_TRUE(b.data.Load().ok());
    EXPECT_TRUE(b.plans.empty());
}

TEST_F(PlansInFileTest, AReaderOfTheTwoTablesOpensAFileWithPlans) {
    Session s;
    s.scenarios.setRecNo(2);
    s.scenarios.field("Description").setString("Odd length"); // any remainder of the body
    s.scenarios.post();
    // The four texts have 10, 11, 12 and 13 characters. Each step lengthens the scenario packet by
    // one byte, so its end falls on each possible position within a group of four, where
    // complementing word by word could go wrong.
    for (const char* description : {"Odd length", "Odd length.", "Odd length..", "Odd length..."}) {
        s.scenarios.setRecNo(2);
        s.scenarios.field("Description").setString(description);
        // Posting moves the text from the pending edit into the stored records.
        s.scenarios.post();
        const Bytes withPlans = WriteScenarioFile(s.rations, s.scenarios, SomePlans());
        const ScenarioFileContent two = ReadTwoTables(withPlans);
        const ScenarioFileContent plain = ReadTwoTables(WriteScenarioFile(s.rations, s.scenarios));
        EXPECT_EQ(two.rations.records, plain.rations.records) << description;
        EXPECT_EQ(two.scenarios.records, plain.scenarios.records) << description;
        // The same bytes must also give the plans back to the full reader, wherever the second
        // table happens to end.
        EXPECT_EQ(ReadScenarioFile(withPlans).plans, SomePlans()) << description;
    }
}

TEST_F(PlansInFileTest, BytesAfterTheTablesThatAreNoPlansAreIgnored) {
    Session s;
    Bytes file = WriteScenarioFile(s.rations, s.scenarios);
    // The extra bytes are appended while the body is plain, and the whole is complemented again
    // afterwards. Appending to the finished file would leave the bytes that did not fill a group
    // of four in the wrong form.
    TRiskData::InvertBody(file);
    for (const int b : {8, 0, 0, 0, 0x6A, 0x75, 0x6E, 0x6B, 1, 2, 3, 4}) // size 8, "junk", ...)
        file.push_back(static_cast<std::uint8_t>(b));
    TRiskData::InvertBody(file);
    const ScenarioFileContent content = ReadScenarioFile(file);
    EXPECT_TRUE(content.plans.empty());
    EXPECT_EQ(content.scenarios.records.size(), 6u);
}

TEST_F(PlansInFileTest, DamagedPlansAreRefusedWithAReasonAndChangeNothing) {
    // The patches below rely on this layout: version at offset 4, count at 8, then plans of 32
    // bytes each from 12 on. Within a plan the scenario is at 0, the kind at 4, and the three
    // doubles at 8, 16 and 24. Four plans make 12 + 4 * 32 = 140 bytes.
    const Bytes good = WritePlansPart(SomePlans());
    // Too high a count claims plans that do not fit; a count of 3 leaves the 32 bytes of the
    // fourth plan over.
    auto withCount = [&](std::uint32_t count) {
        Bytes part = good;
        for (int i = 0; i < 4; ++i)
            part[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
        return part;
    };
    auto withU32 = [&](std::size_t offset, std::uint32_t value) {
        Bytes part = good;
        for (int i = 0; i < 4; ++i)
            part[offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(value >> (8 * i));
        return part;
    };
    // For the first plan the share is at 12 + 8 = 20, the price at 28 and the commission at 36.
    auto withDouble = [&](std::size_t offset, double value) {
        Bytes part = good;
        std::memcpy(&part[offset], &value, 8);
        return part;
    };
    Bytes duplicate = good;
    // Bytes 12 to 43 are the first plan and 44 to 75 the second, so the same scenario and kind now
    // occur twice.
    std::copy(good.begin() + 12, good.begin() + 44, duplicate.begin() + 44); // plan 2 = plan 1
    const struct {
        Bytes part;
        const char* expected;
    } cases[] = {
        {withCount(1000), "claim 1000 plans where 4 fit"},
        {withCount(3), "32 bytes that belong to no plan"},
        {withU32(4, 2), "version 2"},
        {withU32(12, 7), "scenario 7 in plan 1"},
        {withU32(16, 9), "unknown kind 9 in plan 1"},
        {duplicate, "Futures hedge of scenario 1 twice"},
        {withDouble(20, 100.5),
         "share covered by the futures hedge must be a number from 0 to 100"},
        {withDouble(28, -1.0), "futures price sold of the futures hedge must be a number of at"},
        {withDouble(36, std::numeric_limits<double>::quiet_NaN()), "commission of the futures"},
        {Bytes(good.begin(), good.end() - 1), "ends inside its marketing plans"},
    };
    Session s;
    for (const auto& c : cases) {
        Bytes file = WriteScenarioFile(s.rations, s.scenarios);
        TRiskData::InvertBody(file);
        ByteWriter tail;
        // The declared size stays at 140 even for the last case, which carries 139 bytes; that
        // difference is what makes the part end too early.
        tail.u32(static_cast<std::uint32_t>(good.size())); // the size the part should have
        tail.raw(c.part);
        file.insert(file.end(), tail.bytes().begin(), tail.bytes().end());
        TRiskData::InvertBody(file);
        WriteBytes(path, file);

        Session opened;
        // A plan that is not in the file, so that clearing or partly replacing the plans before
        // the refusal would show in the comparisons below.
        opened.plans.set(3, {PlanKind::Put, 20, 1, 0.01});
        const PlanBook before = opened.plans;
        const auto scenariosBefore = opened.scenarios.records();
        opened.data.FileName = path;
        const FileOutcome outcome = opened.data.Load();
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << c.expected;
        // Looks for a fragment, because the message also holds text shared by these cases, which
        // is checked separately.
        EXPECT_NE(outcome.error.find(c.expected), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find("is damaged and was not opened"), std::string::npos);
        EXPECT_EQ(opened.plans, before);
        EXPECT_EQ(opened.scenarios.records(), scenariosBefore);
    }
}

// The wording follows the kind of plan: the last number is a premium for a floor and a commission
// for a hedge, and a forward contract has neither, so 0.5 is refused there. Infinity is refused
// although it is at least 0, so a comparison with the lower bound alone would not be enough.
TEST(PlanParameters, EveryBadNumberIsNamed) {
    const struct {
        MarketingPlan plan;
        const char* problem;
    } cases[] = {
        {{PlanKind::Hedge, 50, 1.1, 0}, ""},
        {{PlanKind::Put, -0.5, 1.1, 0.02},
         "The share covered by the put option floor must be a "
         "number from 0 to 100."},
        {{PlanKind::Put, 50, -1, 0.02},
         "The strike price of the put option floor must be a "
         "number of at least 0."},
        {{PlanKind::Floor, 50, 1, -0.02},
         "The premium of the price insurance floor must be a "
         "number of at least 0."},
        {{PlanKind::Forward, 50, 1, 0.5}, "A forward contract has no premium or commission."},
        {{PlanKind::Forward, 100, 0, 0}, ""},
        {{PlanKind::Hedge, 50, std::numeric_limits<double>::infinity(), 0},
         "The futures price sold of the futures hedge must be a number of at least 0."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanParameterProblem(c.plan), c.problem) << PlanName(c.plan.kind);
}

} // namespace
