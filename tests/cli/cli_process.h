#pragma once
// Runs the korva-cli program in a shell as a user would, in a fresh folder per test, and gives
// its exit code and both outputs.

#include "data/ration_table.h"
#include "data/record_set.h"
#include "data/scenario_file.h"
#include "data/scenario_table.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korva::test {

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The shortest text that reads back to the same double, as the JSON output writes it.
inline std::string RoundTrip(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Scenario n's block of the JSON output.
inline std::string ScenarioBlock(const std::string& json, int n) {
    const auto from = json.find("    {\n      \"scenario\": " + std::to_string(n) + ",");
    if (from == std::string::npos) {
        return "(no block)";
    }
    return json.substr(from, json.find("\n    }", from) - from);
}

// Writes the tables into a data file.
inline void WriteDataFile(const std::string& path, const RecordSet& rations,
                          const RecordSet& scenarios) {
    const std::vector<std::uint8_t> bytes = WriteScenarioFile(rations, scenarios);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test with `file`, a data file of the tables' initial content: scenarios
// 1-4 complete, 5 and 6 empty.
class CliProcessTest : public ::testing::Test {
protected:
    explicit CliProcessTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "scenarios.krv").string();
        WriteDataFile(file, CreateRationTable(), CreateScenarioTable());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // `environment`: variables for this run only, as env(1) takes them ("LD_DEBUG=libs").
    CliRun Run(const std::vector<std::string>& args, const std::string& environment = {}) {
        std::string command = environment.empty() ? std::string() : "env " + environment + " ";
        command += ShellQuote(KORVA_CLI);
        for (const std::string& a : args) {
            command += " " + ShellQuote(a);
        }
        const std::filesystem::path out = dir / "out.txt";
        const std::filesystem::path err = dir / "err.txt";
        command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
        const int status = std::system(command.c_str());
        CliRun run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    std::filesystem::path dir;
    std::string file;

private:
    std::string prefix_;
};

} // namespace korva::test
