#include "cli/data_commands.h"

#include "cli/data_file_io.h"
#include "cli/json_dump.h"
#include "data/ration_table.h"
#include "data/scenario_table.h"

#include <ostream>

namespace korva::cli {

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
    RecordSet rations = CreateRationTable();
    RecordSet scenarios = CreateScenarioTable();
    PlanBook plans; // the tables are what this command prints
    if (!OpenDataFile(args[0], rations, scenarios, plans, io.err))
        return kExitFailure;
    DumpTablesAsJson(rations, scenarios, io.out);
    return FinishOutput(io, "tables", kExitOk);
}

} // namespace korva::cli
