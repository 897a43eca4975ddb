/*
 * Checks that a Workspace connects its parts: the initial tables and empty result slots, the
 * format settings shared by tables, engine and analysis, and the data file that saves and reloads
 * its scenarios. Each test builds its own workspace on a fake clock. The format test switches the
 * settings back and forth before it runs a simulation, so the analysis text must follow the
 * settings in force at that moment.
 */
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "support/fake_clock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korva {
namespace {

TEST(Workspace, HoldsTheInitialTablesAndSixEmptyScenarioSlots) {
    testing::FakeClock clock;
    Workspace workspace(clock);
    EXPECT_EQ(workspace.scenarios().recordCount(), 6);
    EXPECT_EQ(workspace.rations().recordCount(), 1);
    EXPECT_EQ(workspace.scenarios().fieldAt(1, "Description").asString(), "Scenario 1");
    EXPECT_EQ(workspace.results().count(), 6);
    // Slot 0 exists beside the six that count() reports, so seven slots are read.
    for (int slot = 0; slot <= 6; ++slot) {
        EXPECT_EQ(workspace.results().slot(slot).profileB[1000], 0.0);
        EXPECT_EQ(workspace.results().slot(slot).sdB, 0.0);
    }
    EXPECT_EQ(workspace.analysis().cell(0, 13), "10");
    EXPECT_EQ(workspace.dataFile(), nullptr);
}

TEST(Workspace, FormatSettingsReachTablesEngineAndAnalysis) {
    testing::FakeClock clock;
    const FormatSettings comma{',', '.', DateFormat("dd.MM.yyyy")};
    Workspace workspace(clock, comma);
    EXPECT_EQ(workspace.scenarios().fieldAt(1, "InDate").asString(), "22.05.2006");
    EXPECT_EQ(workspace.engine().Format, comma);

    // The new settings must also reach tables that already exist: the same InDate now reads
    // differently.
    workspace.setFormatSettings(FormatSettings{});
    EXPECT_EQ(workspace.scenarios().fieldAt(1, "InDate").asString(), "5/22/2006");
    workspace.setFormatSettings(comma);
    workspace.scenarios().setRecNo(1);
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    SimulationOptions options;
    options.seed = 1u;
    ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options));
    EXPECT_EQ(workspace.analysis().cell(1, 3), "22.05.2006");
    EXPECT_EQ(workspace.analysis().cell(1, 5), "1,31");
    EXPECT_NE(workspace.analysis().cell(1, 7).find(','), std::string::npos);
    EXPECT_NE(bar.panels[2].find(','), std::string::npos); // "Time:  0,0xx seconds"
}

TEST(Workspace, DataFileRoundTripKeepsItsNameAcrossAttachments) {
    testing::FakeClock clock;
    Workspace workspace(clock);
    CollectingPrompts prompts;
    // The process id keeps test processes that run at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("korva_workspace_" + std::to_string(::getpid()) + ".krv"))
                                 .string();
    TRiskData& file = workspace.attachDataFile(prompts);
    file.FileName = path;
    workspace.scenarios().setRecNo(2);
    workspace.scenarios().field("Description").setString("saved");
    // The edit of Description is not posted before this call, yet the reload below must bring
    // "saved" back.
    ASSERT_TRUE(file.Save().ok());

    workspace.scenarios().setRecNo(2);
    workspace.scenarios().field("Description").setString("changed");
    workspace.scenarios().post();
    CollectingPrompts other;
    // A second attachment brings new prompts but must keep the file name given to the first.
    TRiskData& again = workspace.attachDataFile(other);
    EXPECT_EQ(again.FileName, path);
    ASSERT_TRUE(again.Load().ok());
    EXPECT_EQ(workspace.scenarios().fieldAt(2, "Description").asString(), "saved");
    std::filesystem::remove(path);
}

} // namespace
} // namespace korva
