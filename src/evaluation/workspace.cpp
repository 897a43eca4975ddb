#include "evaluation/workspace.h"

#include "data/ration_table.h"
#include "data/scenario_table.h"

#include <string>
#include <utility>

namespace korva {

Workspace::Workspace(Clock& clock, const FormatSettings& format)
    : clock_(clock), format_(format), scenarios_(CreateScenarioTable(format)),
      rations_(CreateRationTable(format)), engine_(clock), results_(kScenarioCount) {
    engine_.Format = format;
}

TRiskData& Workspace::attachDataFile(UserPrompts& prompts, FileNameDisplay* display) {
    std::string fileName = dataFile_ ? dataFile_->FileName : std::string();
    dataFile_.emplace(rations_, scenarios_, prompts, display, std::move(fileName));
    return *dataFile_;
}

void Workspace::setFormatSettings(const FormatSettings& format) {
    format_ = format;
    scenarios_.setFormatSettings(format);
    rations_.setFormatSettings(format);
    engine_.Format = format;
}

} // namespace korva
