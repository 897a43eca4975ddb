#pragma once
// The checks a scenario passes before it is simulated: the light end weight warning, complete
// price triangles for the chosen price mode, and triangles whose lowest and highest values lie on
// the right side of the most likely value.

#include "data/record_set.h"
#include "ports/user_prompts.h"

#include <string>

namespace korva {

struct CheckOutcome {
    bool accepted = false;
    bool canadianMode = false; // CanadianPrice is "2"
    int scenario = 0;          // SNum
};

// Checks the current record of the Scenario table (posting a pending edit first) and shows the
// warning or the one refusal message through `prompts`.
CheckOutcome CheckScenario(RecordSet& scenarios, UserPrompts& prompts);

// The texts the checks produce, without showing anything: the blank field's name or the order
// test's text; empty when the triangles pass.
std::string BlankValueName(const RecordSet& scenarios, bool canadianMode);
std::string TriangleOrderProblem(const RecordSet& scenarios);

} // namespace korva
