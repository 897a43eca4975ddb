#pragma once
// The marketing plans in the scenario data file. A file with plans holds, after the Scenario
// table's packet, the size of the plans part and the part itself, inside the complemented body
// like everything after the header. A reader that knows only the two tables stops after the
// Scenario table's packet and never sees it; a file without plans ends where it always did.
//
// The part: the tag bytes "KPLN", a version number (1), the number of plans, then per plan its
// scenario (1 .. 6), its kind (1 .. 4) and three doubles: share in percent, price and cost. All
// integers are 4 bytes little-endian, the doubles IEEE 754 little-endian.

#include "data/byte_io.h"
#include "data/marketing_plan.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korva {

namespace plans_part {
constexpr std::uint32_t kTag = 0x4E4C504B; // the bytes "KPLN"
constexpr std::uint32_t kVersion = 1;
} // namespace plans_part

// The part's bytes (without its size); nothing for a book without plans.
std::vector<std::uint8_t> WritePlansPart(const PlanBook& plans);

// True when `part` begins with the tag, so it is this program's plans part.
bool IsPlansPart(std::span<const std::uint8_t> part);

// Reads a part that IsPlansPart accepts. Throws FormatError naming what is wrong: a count that
// the part cannot hold, a scenario or kind out of range, a plan given twice, or a share, price or
// cost that no plan can have (see PlanParameterProblem).
PlanBook ReadPlansPart(std::span<const std::uint8_t> part);

} // namespace korva
