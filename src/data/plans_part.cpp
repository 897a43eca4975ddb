/*
 * Turns a PlanBook into the bytes of the plans part and back. Writer and reader must keep the same
 * sequence of tag, version, count and fixed-size entries. The reader checks every entry before it
 * goes into the book and reports the first problem through ByteReader::fail, so a caller gets a
 * complete book or none.
 */
#include "data/plans_part.h"

#include <string>

namespace korva {

namespace {

// 4 + 4 + 3 * 8 = 32. ReadPlansPart measures the count against this, so it has to change together
// with the fields written per entry.
constexpr std::size_t kPlanBytes = 32; // scenario, kind, three doubles

} // namespace

std::vector<std::uint8_t> WritePlansPart(const PlanBook& plans) {
    const auto entries = plans.entries();
    if (entries.empty()) {
        return {};
    }
    ByteWriter part;
    part.u32(plans_part::kTag);
    part.u32(plans_part::kVersion);
    part.u32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& [scenario, plan] : entries) {
        part.u32(static_cast<std::uint32_t>(scenario));
        part.u32(static_cast<std::uint32_t>(plan.kind));
        part.f64(plan.sharePercent);
        part.f64(plan.price);
        part.f64(plan.cost);
    }
    return std::move(part.bytes());
}

bool IsPlansPart(std::span<const std::uint8_t> part) {
    // Fewer than four bytes cannot hold the tag, so a short or empty part is answered with false
    // before the reader tries to take them.
    if (part.size() < 4) {
        return false;
    }
    ByteReader reader(part, "The marketing plans");
    return reader.u32() == plans_part::kTag;
}

PlanBook ReadPlansPart(std::span<const std::uint8_t> part) {
    ByteReader reader(part, "The marketing plans");
    if (reader.u32() != plans_part::kTag) {
        reader.fail("do not begin with their tag");
    }
    const std::uint32_t version = reader.u32();
    if (version != plans_part::kVersion) {
        reader.fail("are of version " + std::to_string(version) +
                    ", which this program cannot "
                    "read");
    }
    const std::uint32_t count = reader.u32();
    // Dividing the remaining bytes avoids the overflow that count * 32 could have in 32 bits. With
    // 70 bytes left two plans fit, and a count of 3 is refused before the loop starts.
    if (count > reader.remaining() / kPlanBytes) {
        reader.fail("claim " + std::to_string(count) + " plans where " +
                    std::to_string(reader.remaining() / kPlanBytes) + " fit");
    }
    PlanBook plans;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t scenario = reader.u32();
        const std::uint32_t kind = reader.u32();
        MarketingPlan plan;
        plan.sharePercent = reader.f64();
        plan.price = reader.f64();
        plan.cost = reader.f64();
        const std::string which = "plan " + std::to_string(i + 1);
        // Compared while still unsigned: 0xFFFFFFFF is refused here as too large instead of
        // turning into -1 in the casts to int below.
        if (scenario < 1 || scenario > static_cast<std::uint32_t>(kScenarioCount)) {
            reader.fail("name scenario " + std::to_string(scenario) + " in " + which);
        }
        if (kind < 1 || kind > static_cast<std::uint32_t>(kPlanKindCount)) {
            reader.fail("name an unknown kind " + std::to_string(kind) + " in " + which);
        }
        plan.kind = static_cast<PlanKind>(kind);
        // Must come before set(), because afterwards the book would hold this scenario and kind in
        // any case and a repeated entry could not be told from a first one.
        if (plans.find(static_cast<int>(scenario), plan.kind) != nullptr) {
            reader.fail("hold the " + std::string(PlanName(plan.kind)) + " of scenario " +
                        std::to_string(scenario) + " twice");
        }
        if (const std::string problem = PlanParameterProblem(plan); !problem.empty()) {
            std::string message = "hold a " + which;
            message += " that cannot be used: ";
            message += problem;
            reader.fail(message);
        }
        plans.set(static_cast<int>(scenario), plan);
    }
    // The count may also be too small for the data. Leftover bytes are an error, so a damaged
    // count does not silently drop plans.
    if (!reader.atEnd()) {
        reader.fail("are followed by " + std::to_string(reader.remaining()) +
                    " bytes that belong to no plan");
    }
    return plans;
}

} // namespace korva
