// The figures the user guide quotes in its worked example are the program's: the guide's own
// command is run on the shipped example file and every figure of its table, and of the sentences
// that go on from it, must be what the program prints.
#include "cli_process.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using korva::test::CliRun;

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// "$380.58", "210.58 %" and "210.58%" all read as the same printed number.
std::string Bare(std::string text) {
    std::string bare;
    for (char c : text) {
        if (c != '$' && c != ' ' && c != '%') {
            bare += c;
        }
    }
    return bare;
}

// A table row of the program's text output: its caption, then one figure per line.
std::vector<std::string> ProgramRow(const std::string& out, const std::string& caption) {
    const auto row = out.find("\n  " + caption + "  ");
    if (row == std::string::npos) {
        return {};
    }
    const auto from = row + 3 + caption.size();
    return Words(out.substr(from, out.find('\n', from) - from));
}

struct GuideRow {
    std::string caption;
    std::vector<std::string> cells;
};

// The Markdown table that follows `from` in the guide, without its heading and rule.
std::vector<GuideRow> TableAfter(const std::string& guide, std::size_t from) {
    std::vector<GuideRow> rows;
    std::istringstream lines(guide.substr(from));
    std::string line;
    bool inTable = false;
    int seen = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("|", 0) != 0) {
            if (inTable) {
                break;
            }
            continue;
        }
        inTable = true;
        if (++seen <= 2) {
            continue; // the heading and the alignment rule
        }
        GuideRow row;
        std::stringstream cells(line.substr(1));
        for (std::string cell; std::getline(cells, cell, '|');) {
            const auto first = cell.find_first_not_of(' ');
            const auto last = cell.find_last_not_of(' ');
            const std::string trimmed =
                first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
            if (row.caption.empty()) {
                row.caption = trimmed;
            } else if (!trimmed.empty()) {
                row.cells.push_back(trimmed);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

class UserGuideFigures : public korva::test::CliProcessTest {
protected:
    UserGuideFigures() : CliProcessTest("korva_guide_test_") {}

    // The guide's command as the guide writes it, on the shipped example file.
    CliRun RunGuideCommand(const std::string& command, const std::vector<std::string>& more = {}) {
        std::vector<std::string> words = Words(command);
        EXPECT_GE(words.size(), 3u);
        std::vector<std::string> args(words.begin() + 1, words.end());
        const std::string examples = "examples/";
        for (std::string& arg : args) {
            if (arg.rfind(examples, 0) == 0) {
                arg = std::string(KORVA_EXAMPLES_DIR) + "/" + arg.substr(examples.size());
            }
        }
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
};

TEST_F(UserGuideFigures, TheMarketingPlansWorkedExampleIsWhatTheProgramPrints) {
    const std::string guide = korva::test::ReadAll(KORVA_USER_GUIDE);
    ASSERT_FALSE(guide.empty()) << KORVA_USER_GUIDE;
    std::smatch command;
    ASSERT_TRUE(std::regex_search(
        guide, command, std::regex(R"(\*\*Worked example\.\*\*[^|]*?`(korva-cli plans [^`]+)`)")));
    const CliRun run = RunGuideCommand(command[1]);
    ASSERT_EQ(run.code, 0) << run.err;

    const std::vector<GuideRow> rows =
        TableAfter(guide, static_cast<std::size_t>(command.position(0)));
    ASSERT_GE(rows.size(), 5u);
    for (const GuideRow& row : rows) {
        const std::vector<std::string> printed = ProgramRow(run.out, row.caption);
        ASSERT_EQ(printed.size(), row.cells.size()) << row.caption << "\n" << run.out;
        for (std::size_t i = 0; i < printed.size(); ++i) {
            EXPECT_EQ(Bare(row.cells[i]), Bare(printed[i])) << row.caption << ", line " << i;
        }
    }

    // "lifts the ROE of the worst tenth from 153 % to 178 %": the table's figures, rounded.
    std::smatch lifted;
    ASSERT_TRUE(
        std::regex_search(guide, lifted, std::regex(R"(worst tenth\s+from (\d+) % to (\d+) %)")));
    const std::vector<std::string> tenth = ProgramRow(run.out, "ROE at 10 % probability");
    ASSERT_EQ(tenth.size(), 3u);
    EXPECT_EQ(lifted[1], std::to_string(std::lround(std::stod(Bare(tenth[0])))));
    EXPECT_EQ(lifted[2], std::to_string(std::lround(std::stod(Bare(tenth[1])))));

    // "Hedging the whole sale at 1.09 (`--plan hedge:100:1.09`) brings the chance below 180 %
    // down to X %".
    std::smatch whole;
    ASSERT_TRUE(std::regex_search(
        guide, whole,
        std::regex(
            R"(\(`--plan (hedge:100:1\.09)`\) brings the chance below 180 %\s+down to ([\d.]+) %)")));
    const CliRun hedged = RunGuideCommand(command[1], {"--plan", whole[1]});
    ASSERT_EQ(hedged.code, 0) << hedged.err;
    const std::vector<std::string> below = ProgramRow(hedged.out, "Chance of ROE below 180 %");
    ASSERT_EQ(below.size(), 2u) << hedged.out;
    EXPECT_EQ(std::string(whole[2]), Bare(below[1]));
}

} // namespace
