#pragma once
// korva-cli report input|ration|analysis|drivers|plans FILE.krv --pdf OUT.pdf [--seed S]
//                                                        [--probability P] [--below X]
// Lays out one of the reports from a data file, exactly as the windows' report buttons do, and
// prints it into a PDF file through the print engine. The analysis, the drivers and the plans
// report first simulate every scenario that has a purchase date (with the seed S for each, when
// given); the analysis and the plans report ask their two questions with P (default 10) and X
// (default 20), the drivers report finds each scenario's affordable purchase price at a chance of
// a loss of P. The plans report shows the plans kept in the file, or their defaults.

#include "cli/command.h"

namespace korva::cli {

int RunReportCommand(const std::vector<std::string>& args, CommandIo io);

} // namespace korva::cli
