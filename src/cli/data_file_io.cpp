/*
 * Moves the two tables and the plans between memory and a data file for the commands. Each
 * function wraps the caller's objects in a temporary TRiskData bound to the path, runs one load or
 * save, and turns the outcome into a bool plus a line on the error stream.
 */
#include "cli/data_file_io.h"

#include "data/scenario_file.h"
#include "ports/user_prompts.h"

#include <ostream>

namespace korva::cli {

bool OpenDataFile(const std::string& path, RecordSet& rations, RecordSet& scenarios,
                  PlanBook& plans, std::ostream& err) {
    CollectingPrompts prompts; // the outcome carries the message
    TRiskData data(rations, scenarios, plans, prompts, nullptr, path);
    const FileOutcome outcome = data.Load();
    // Handled ahead of the general failure branch, so a missing file gets this fixed wording and
    // outcome.error is not consulted.
    if (outcome.kind == FileOutcome::Kind::NoFile) {
        err << "korva-cli: cannot open \"" << path << "\": no such file\n";
        return false;
    }
    if (!outcome.ok()) {
        // Some messages name the file already; "Invalid Data File" does not.
        err << "korva-cli: ";
        if (outcome.error.find(path) == std::string::npos)
            err << '"' << path << "\": ";
        err << outcome.error << '\n';
        return false;
    }
    return true;
}

bool SaveDataFile(const std::string& path, RecordSet& rations, RecordSet& scenarios,
                  PlanBook& plans, std::ostream& err) {
    CollectingPrompts prompts;
    TRiskData data(rations, scenarios, plans, prompts, nullptr, path);
    const FileOutcome outcome = data.Save();
    if (!outcome.ok()) {
        err << "korva-cli: " << outcome.error << '\n';
        return false;
    }
    return true;
}

} // namespace korva::cli
