/*
 * Implements the two commands that create and show a data file. Both first insist on exactly one
 * plain word, the path, and build the ration and scenario tables in memory. Creating then writes
 * those tables straight to the path, while dumping loads the file over them and prints JSON once
 * the load has succeeded, so a failed load leaves standard output empty.
 */
#include "cli/data_commands.h"

#include "cli/data_file_io.h"
#include "cli/json_dump.h"
#include "data/ration_table.h"
#include "data/scenario_table.h"

#include <ostream>

namespace korva::cli {

// Neither command takes an option; TakesPlainArguments refuses any.
const CommandHelp kNewHelp{
    "FILE.krv",
    "write a data file holding the initial scenarios and rations",
    {},
    "An existing file is replaced.\n"
    "Exit status: 0 done, 1 the file could not be written, 2 wrong arguments.\n",
    "korva-cli new herd.krv"};

const CommandHelp kDumpHelp{
    "FILE.krv",
    "print both tables of a data file as JSON",
    {},
    "The ration table as one object, the six scenarios as an array, every field by name, "
    "missing values as null.\n"
    "Exit status: 0 done, 1 the file could not be read, 2 wrong arguments.\n",
    "korva-cli dump herd.krv"};

int RunNewCommand(const std::vector<std::string>& args, CommandIo io) {
    if (!TakesPlainArguments(args, 1, "new", io.err))
        return kExitUsage;
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    PlanBook plans; // a new file has no plans
    return SaveDataFile(args[0], rations, scenarios, plans, io.err) ? kExitOk : kExitFailure;
}

int RunDumpCommand(const std::vector<std::string>& args, CommandIo io) {
    if (!TakesPlainArguments(args, 1, "dump", io.err))
        return kExitUsage;
    // The loader fills existing record sets, so both tables are created before the file is opened;
    // on success their initial content is replaced.
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    PlanBook plans; // the tables are what this command prints
    if (!OpenDataFile(args[0], rations, scenarios, plans, io.err))
        return kExitFailure;
    DumpTablesAsJson(rations, scenarios, io.out);
    return FinishOutput(io, "tables", kExitOk);
}

} // namespace korva::cli
