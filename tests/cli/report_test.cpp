// Runs `korva-cli report` as a user would and reads the PDF files back with poppler's tools.
#include "data/number_format.h"
#include "data/ration_table.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"
#include "evaluation/drivers_view.h"
#include "evaluation/run_simulation.h"
#include "evaluation/workspace.h"
#include "ports/clock.h"
#include "questions_in_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace korva;
namespace fs = std::filesystem;

// What a finished child process left behind. The code stays -1 when the process did not exit
// normally, so no expected exit code matches it. The two streams are kept apart so that a test can
// demand an empty error stream whatever went to standard output.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string rather than a failure, so callers that care must check for content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one shell word of any text. Within single quotes only the quote itself is special, so each
// one closes the quoting, adds an escaped quote and reopens: it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The && chain gives status 0 only when all three tools are found, and the braces let one
// redirection silence the whole chain. Tests that read a PDF back skip themselves when this is
// false.
bool HavePopplerTools() {
    return std::system("{ command -v pdfinfo && command -v pdftotext && command -v pdfimages; } "
                       ">/dev/null 2>&1") == 0;
}

// The four scenarios of the example file, each run in this process on `seed`.
void RunTheFourScenarios(Workspace& workspace, std::uint32_t seed) {
    SimulationOptions options;
    options.seed = seed;
    CollectingPrompts prompts;
    PlainProgressDisplay bar;
    // All runs go into the one workspace, so their columns can be read together afterwards, and
    // each scenario gets the same seed. A failed ASSERT_TRUE leaves only this function, which is
    // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    for (int n = 1; n <= 4; ++n) {
        workspace.scenarios().setRecNo(n);
        ASSERT_TRUE(RunSimulation(workspace, prompts, bar, options)) << "scenario " << n;
    }
}

// Gives each test its own folder with a data file of the default tables, and runs shell commands
// whose output lands in that folder. Everything is deleted with the folder afterwards.
class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders. Clearing the folder first removes what an interrupted run with the same
        // id may have left.
        dir = fs::temp_directory_path() /
              ("korva_report_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "scenarios.krv").string();
        WriteTables(file, CreateScenarioTable());
    }
    void TearDown() override { fs::remove_all(dir); }

    // The ration table is the default one in every file; only the scenarios vary.
    static void WriteTables(const std::string& path, const RecordSet& scenarios) {
        const std::vector<std::uint8_t> bytes = WriteScenarioFile(CreateRationTable(), scenarios);
        // The stream is a temporary, closed at the end of this statement, so the whole file is
        // written before a command reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Every call reuses the same two capture files; the redirections empty them, and they are read
    // into the result before the next call. The redirections are appended to the end of the text,
    // so they apply to the last command in it.
    Outcome Shell(const std::string& command) {
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        const int status =
            std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
        // The status from std::system is a wait status, not an exit code: exit code 2 has to be
        // taken out with WEXITSTATUS.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    // Each argument is quoted on its own, so a path with spaces or a word with shell characters
    // reaches the program as a single argument.
    Outcome Cli(const std::vector<std::string>& args) {
        std::string command = Quoted(KORVA_CLI);
        for (const std::string& a : args) {
            command += " " + Quoted(a);
        }
        return Shell(command);
    }

    // pdfinfo's "Pages" and "Page size" lines, and the page text in reading order.
    std::string Info(const std::string& pdf) { return Shell("pdfinfo " + Quoted(pdf)).out; }
    // The final "-" sends the text to standard output, where Shell picks it up; -layout keeps the
    // words of a table row on one line.
    std::string Text(const std::string& pdf) {
        return Shell("pdftotext -layout " + Quoted(pdf) + " -").out;
    }

    std::string Pdf(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    std::string file;
};

TEST_F(ReportCommand, EachReportIsOnePageOfItsOrientationWithItsTexts) {
    if (!HavePopplerTools()) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdfimages) is not installed";
    }
    struct Case {
        const char* kind;
        const char* title;
        const char* pageSize;
        int logos;
        std::vector<std::string> texts;
    };
    // Each title ends in "scenarios", the data file's name without its extension. The sizes are in
    // points, 72 to the inch: 612 x 792 is a letter sheet upright (8.5 x 11 inches), 792 x 612 the
    // same sheet on its side.
    const Case cases[] = {
        {"input",
         "Summary of Input Data - scenarios",
         "612 x 792 pts",
         1,
         {"Summary of Input Data", "Purchase Weight", "5/22/2006", "1.3100", "Breakeven ($/lb)",
          "ROE (%)", "Korvalis", "KORVA Copyright"}},
        {"ration",
         "Summary of Ration - scenarios",
         "792 x 612 pts",
         1,
         {"Summary of Ration", "Price ($/Tonne)", "Backround (%)", "Barley Silage", "950.00",
          "85.00", "** All feed units are in metric Tonnes", "Note: Write your notes here...",
          "KORVA Copyright"}},
        {"analysis",
         "Scenario Analysis - scenarios",
         "792 x 612 pts",
         2,
         {"Scenario Analysis", "Scenario # 6", "Date In", "This is a 10% chance of ROE below:",
          "The chance of failing to break even is:", "This chance of ROE below 20% is:",
          "Annualized Return on Equity (ROE)", "% Return on Equity", "KORVA Copyright"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string pdf = Pdf(std::string(c.kind) + ".pdf");
        const Outcome run = Cli({"report", c.kind, file, "--pdf", pdf, "--seed", "7"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string info = Info(pdf);
        // The run of spaces is pdfinfo's own column alignment and must match exactly. The newline
        // after the 1 keeps a count such as 10 from matching. The page size below is compared
        // without a newline because pdfinfo may add the paper's name after it.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find(std::string("Title:           ") + c.title + "\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find(std::string("Page size:       ") + c.pageSize), std::string::npos)
            << info;
        const std::string text = Text(pdf);
        for (const std::string& t : c.texts) {
            EXPECT_NE(text.find(t), std::string::npos) << "missing: " << t;
        }
        // The logos: one line per picture after pdfimages' two heading lines.
        const std::string images = Shell("pdfimages -list " + Quoted(pdf)).out;
        // The input report with one logo must give 3 lines, the analysis report with two logos 4.
        EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + c.logos) << images;
    }
}

TEST_F(ReportCommand, AnalysisPrintsTheResultsOfTheSeededRuns) {
    if (!HavePopplerTools()) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdfimages) is not installed";
    }
    const std::string pdf = Pdf("analysis.pdf");
    const Outcome run = Cli({"report", "analysis", file, "--pdf", pdf, "--seed", "12345"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = Text(pdf);

    // The same runs in this process give the same table.
    SteadyClock clock;
    // Nothing is loaded from the file here: the comparison rests on a new workspace holding the
    // same default scenarios that SetUp wrote.
    Workspace workspace(clock);
    ASSERT_NO_FATAL_FAILURE(RunTheFourScenarios(workspace, 12345u));
    for (int n = 1; n <= 4; ++n) {
        for (int row : {7, 9, 11, 12, 13}) {
            const std::string& cell = workspace.analysis().cell(n, row);
            // An empty cell would be found in any text, so it has to stop the test before the
            // search.
            ASSERT_FALSE(cell.empty());
            EXPECT_NE(text.find(cell), std::string::npos)
                << "scenario " << n << " row " << row << ": " << cell;
        }
    }
}

// The drivers report of the seeded runs shows what the same runs give in this process: each
// scenario's mean ROEs by price and its affordable purchase price at the chance asked for.
TEST_F(ReportCommand, DriversPrintsTheDriversAndAffordablePricesOfTheSeededRuns) {
    if (!HavePopplerTools()) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdfimages) is not installed";
    }
    const std::string pdf = Pdf("drivers.pdf");
    // The seed and the 12.5 must be the same as those used for the runs in this process below, or
    // the figures differ.
    const Outcome run =
        Cli({"report", "drivers", file, "--pdf", pdf, "--seed", "2008", "--probability", "12.5"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string info = Info(pdf);
    EXPECT_NE(info.find("Title:           Risk Drivers - scenarios\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    const std::string text = Text(pdf);

    SteadyClock clock;
    Workspace workspace(clock);
    ASSERT_NO_FATAL_FAILURE(RunTheFourScenarios(workspace, 2008u));
    for (int n = 1; n <= 4; ++n) {
        // The drivers are taken from the workspace, so the four runs above must come first.
        const std::optional<ScenarioDrivers> drivers = DriversOfScenario(workspace, n);
        ASSERT_TRUE(drivers);
        for (const PriceDriver& price : drivers->prices) {
            // The report's table writes each mean ROE in percent to two decimals.
            EXPECT_NE(text.find(FormatFloat("#,##0.00%", price.roeLowTenth)), std::string::npos)
                << "scenario " << n << " " << price.name;
            EXPECT_NE(text.find(FormatFloat("#,##0.00%", price.roeHighTenth)), std::string::npos)
                << "scenario " << n << " " << price.name;
        }
        // The view is put together by hand so that AffordableLine words the sentence to look for,
        // instead of the test spelling it out.
        ScenarioDriversView view;
        view.drivers = *drivers;
        view.affordable = AffordablePriceOfScenario(workspace, n, 12.5).price;
        ASSERT_TRUE(view.affordable);
        EXPECT_NE(text.find(AffordableLine(view)), std::string::npos) << AffordableLine(view);
    }

    // --below asks nothing of this report.
    const Outcome below = Cli({"report", "drivers", file, "--pdf", pdf, "--below", "5"});
    EXPECT_EQ(below.code, 2);
    EXPECT_NE(below.err.find("--below belongs to the analysis report"), std::string::npos);
}

TEST_F(ReportCommand, AnalysisAsksTheGivenQuestions) {
    if (!HavePopplerTools()) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdfimages) is not installed";
    }
    const std::string pdf = Pdf("questions.pdf");
    // 7.5 and 30 differ from the 10 % and 20 % that the analysis report shows when neither option
    // is given, so finding them in the text proves that the options got through.
    const Outcome run = Cli({"report", "analysis", file, "--pdf", pdf, "--seed", "5",
                             "--probability", "7.5", "--below", "30"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = Text(pdf);
    EXPECT_NE(text.find("This is a 7.5% chance of ROE below:"), std::string::npos) << text;
    EXPECT_NE(text.find("This chance of ROE below 30% is:"), std::string::npos) << text;

    // The levels are those of 7.5 %.
    const test::QuestionCells cells = test::AnswerQuestionsInProcess(1, 5u, "7.5", "30");
    // An empty level would make the search below succeed without showing anything.
    ASSERT_FALSE(cells.level.empty());
    EXPECT_NE(text.find(cells.level), std::string::npos);
    EXPECT_NE(text.find(cells.chance), std::string::npos);
}

TEST_F(ReportCommand, AnalysisOfUnsimulatedScenariosPrintsTheEmptyTable) {
    if (!HavePopplerTools()) {
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdfimages) is not installed";
    }
    RecordSet scenarios = CreateScenarioTable();
    ClearAllScenarios(scenarios);
    const std::string empty = (dir / "empty.krv").string();
    WriteTables(empty, scenarios);

    const std::string pdf = Pdf("empty.pdf");
    // Having no scenario to simulate is not an error: the report is still written and the exit
    // code is 0.
    const Outcome run = Cli({"report", "analysis", empty, "--pdf", pdf});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string text = Text(pdf);
    EXPECT_NE(text.find("This is a 10% chance of ROE below:"), std::string::npos);
    EXPECT_NE(text.find("Annualized Return on Equity (ROE)"), std::string::npos);
    EXPECT_EQ(text.find(".00%"), std::string::npos) << "no figures in the table:\n" << text;
    // The default scenarios carry dates such as 5/22/2006; none may remain once the scenarios are
    // cleared.
    EXPECT_EQ(text.find("/2006"), std::string::npos);
}

// Exit code 2 stands for a command line that is refused, 1 for a proper request that could not be
// carried out, such as a missing data file or a folder that does not exist.
TEST_F(ReportCommand, FailuresExitWithAMessageAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Nearly all cases name this same path and none may create it, so a file written by one case
    // also fails the cases after it.
    const std::string pdf = Pdf("out.pdf");
    const Case cases[] = {
        {{"report", "input", Pdf("missing.krv"), "--pdf", pdf}, 1, "missing.krv"},
        {{"report", "ration", file, "--pdf", (dir / "no-such-folder" / "out.pdf").string()},
         1,
         "was not written"},
        {{"report", "input", file, "--pdf", dir.string()}, 1, "is a folder"},
        {{"report", "summary", file, "--pdf", pdf}, 2, "no report called \"summary\""},
        {{"report", "input", file}, 2, "--pdf"},
        {{"report", "analysis", file, "--pdf", pdf, "--seed", "-3"}, 2, "--seed"},
        {{"report", "input", "--pdf", pdf}, 2, "one data file"},
        {{"report", "analysis", file, "--pdf", pdf, "--probability", "101"}, 2, "--probability"},
        {{"report", "analysis", file, "--pdf", pdf, "--probability", "-5"}, 2, "--probability"},
        {{"report", "analysis", file, "--pdf", pdf, "--below", "abc"}, 2, "--below"},
        {{"report", "input", file, "--pdf", pdf, "--below", "5"}, 2, "analysis report"},
        {{"report", "analysis", file, "--pdf", pdf, "--colour"}, 2, "unknown option"},
    };
    for (const Case& c : cases) {
        // The trace reads the second and third words, so every case needs at least three.
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        const Outcome run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(pdf));
        // When the folder itself is given as the PDF, no file may appear beside it under the
        // folder's name with ".pdf" added.
        EXPECT_FALSE(fs::exists(dir.string() + ".pdf"));
    }
    // A data file that is not one.
    std::ofstream(dir / "bad.krv") << "not a data file";
    const Outcome bad = Cli({"report", "input", (dir / "bad.krv").string(), "--pdf", pdf});
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.err.empty());
    EXPECT_FALSE(fs::exists(pdf));
}

// A report saved over an existing PDF keeps the file's mode and links, and a file the user
// may not write is refused and left as it was. Permissions do not bind root, so the command
// runs as an unprivileged user when the tests run as root.
TEST_F(ReportCommand, PdfFilesAreSavedWithoutLosingTheUsersFile) {
    const bool root = ::getuid() == 0;
    if (root && std::system("command -v setpriv >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "setpriv (util-linux) is needed to run as an unprivileged user";
    }
    // The old content starts with "%PDF" too, so a new report is recognised only by that start
    // together with a difference from this text.
    const std::string kOld = "%PDF-1.4 the user's earlier report";
    struct Case {
        const char* name;
        mode_t mode;         // of the existing report
        bool viaLink;        // the report is named through a symbolic link
        bool readOnlyFolder; // no new file may be created beside it
        bool written;        // the new report is there afterwards
        const char* message; // part of the error, "" when none
    } cases[] = {
        {"a read-only report is refused", 0444, false, false, false, "not writable"},
        {"a 0600 report keeps its mode", 0600, false, false, true, ""},
        {"a link's target gets the report", 0640, true, false, true, ""},
        {"a writable report in a read-only folder", 0644, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir / "out";
        // Each case starts from an empty folder, free of the link, owner and modes of the case
        // before.
        fs::remove_all(out);
        fs::create_directories(out);
        const fs::path real = out / "report.pdf";
        // The content is written before the mode is set, since a 0444 file could no longer be
        // opened for writing by an ordinary user.
        std::ofstream(real, std::ios::binary) << kOld;
        ::chmod(real.c_str(), c.mode);
        const fs::path named = c.viaLink ? out / "link.pdf" : real;
        if (c.viaLink) {
            // The target is relative and is resolved from the link's own folder, so it leads to
            // the real report. The link has to be made before the folder may become read-only.
            fs::create_symlink("report.pdf", named);
        }
        if (root) {
            for (const fs::path& p : {out, real}) {
                // The folder and the report go to the user id the command will run under, so that
                // the owner's permission bits decide what it may do.
                ASSERT_EQ(::lchown(p.c_str(), 65534, 65534), 0);
            }
        }
        ::chmod(out.c_str(), c.readOnlyFolder ? 0555 : 0755);

        // HOME points into the folder under test, so a file the command drops in its home also
        // shows up in the check for leftovers.
        std::string command = "HOME=" + Quoted(out.string()) + " ";
        if (root) {
            // Without --clear-groups the command would keep root's supplementary groups and might
            // gain access through them.
            command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
        command += Quoted(KORVA_CLI) + " report ration " + Quoted(file) + " --pdf " +
                   Quoted(named.string());
        // The capture files lie in the parent folder, so they neither need write access to this
        // one nor count as leftovers. The folder is made writable again right after the run, so
        // that the next case and TearDown can delete its contents.
        const Outcome run = Shell(command);
        ::chmod(out.c_str(), 0755);

        EXPECT_EQ(run.code, c.written ? 0 : 1) << run.err;
        if (*c.message != '\0') {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
        // Reads the real file rather than the name given, which in the link case shows that the
        // target received the report.
        const std::string now = ReadFile(real);
        if (c.written) {
            EXPECT_TRUE(now.rfind("%PDF", 0) == 0 && now != kOld) << "no new report";
        } else {
            EXPECT_EQ(now, kOld);
        }
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions: 0100640 becomes 0640.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // Replacing the link with a new file would leave a regular file under its name, and this
        // would fail.
        EXPECT_EQ(fs::is_symlink(named), c.viaLink);
        // Only the report and its link may remain, so a temporary file from saving would be
        // caught, after a refused save as well.
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "report.pdf" || name == "link.pdf") << "left behind: " << name;
        }
    }
}

} // namespace
