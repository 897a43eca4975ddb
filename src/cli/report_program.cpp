/*
 * Finds a second executable on disk and turns the running process into it, so that program's
 * output and exit status become this command's. RunReportProgram asks the system for its own path,
 * FindReportProgram tries two places relative to that path, and execv takes over; control comes
 * back only on failure.
 */
#include "cli/report_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <unistd.h>
#include <vector>

#ifndef KORVA_REPORT_PROGRAM_FROM_BINDIR
#define KORVA_REPORT_PROGRAM_FROM_BINDIR "../libexec/korva"
#endif

namespace korva::cli {

namespace {

namespace fs = std::filesystem;

bool IsProgram(const fs::path& path) {
    std::error_code ec;
    // Execute permission alone is not enough, since a folder can have it too.
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> FindReportProgram(const std::string& self) {
    const fs::path folder = fs::path(self).parent_path();
    for (const fs::path& candidate :
         {folder / kReportProgramName,
          folder / KORVA_REPORT_PROGRAM_FROM_BINDIR / kReportProgramName}) {
        if (IsProgram(candidate)) {
            return candidate.lexically_normal().string();
        }
    }
    return std::nullopt;
}

int RunReportProgram(const std::vector<std::string>& args, CommandIo io) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const std::optional<std::string> program = ec ? std::nullopt : FindReportProgram(self.string());
    if (!program) {
        io.err
            << "korva-cli: the report program " << kReportProgramName
            << " is missing; it belongs beside korva-cli or in "
            << (self.parent_path() / KORVA_REPORT_PROGRAM_FROM_BINDIR).lexically_normal().string()
            << '\n';
        return kExitFailure;
    }
    std::vector<std::string> words = {*program, "report"};
    words.insert(words.end(), args.begin(), args.end());
    // execv takes a null-terminated array of mutable pointers. These point into the strings of
    // `words`, so `words` must not change or grow from here on.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // What was written so far must come out before the other program writes.
    io.out.flush();
    io.err.flush();
    ::execv(argv[0], argv.data());
    // Reached only when execv failed. errno is saved first because the writes below may change it.
    const int error = errno;
    io.err << "korva-cli: could not start the report program \"" << *program
           << "\": " << std::strerror(error) << '\n';
    return kExitFailure;
}

} // namespace korva::cli
