// The engine's choice of vector registers: the widest the processor has, a narrower one when the
// environment or a test asks for it, never one the processor lacks. The ctest runs of the engine's
// and evaluation's tests with KORVA_VECTOR_LEVEL set rely on this.
#include "risk/vector_level.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

int Rank(VectorLevel level) {
    return static_cast<int>(level);
}

TEST(VectorLevel, TheEnvironmentNamesTheLevelInUseUpToWhatTheProcessorHas) {
    const char* named = std::getenv("KORVA_VECTOR_LEVEL");
    const VectorLevel supported = SupportedVectorLevel();
    const VectorLevel active = ActiveVectorLevel();
    if (named == nullptr) {
        EXPECT_EQ(active, supported);
        return;
    }
    // A level named at start is taken when the processor has it.
    for (const VectorLevel level :
         {VectorLevel::Baseline, VectorLevel::Avx2, VectorLevel::Avx512}) {
        if (std::strcmp(named, VectorLevelName(level)) == 0) {
            EXPECT_EQ(Rank(active), std::min(Rank(level), Rank(supported))) << named;
        }
    }
}

TEST(VectorLevel, ATestCanChooseANarrowerLevelButNeverAWiderOne) {
    const VectorLevel before = ActiveVectorLevel();
    const VectorLevel supported = SupportedVectorLevel();
    EXPECT_EQ(UseVectorLevel(VectorLevel::Baseline), VectorLevel::Baseline);
    EXPECT_EQ(ActiveVectorLevel(), VectorLevel::Baseline);
    EXPECT_EQ(UseVectorLevel(VectorLevel::Avx512), supported);
    EXPECT_EQ(ActiveVectorLevel(), supported);
    UseVectorLevel(before);
    EXPECT_EQ(std::string(VectorLevelName(VectorLevel::Avx2)), "avx2");
}

} // namespace
} // namespace korva
