/*
 * Checks that the steady clock's day number lies past a fixed day.
 */
#include "ports/clock.h"

#include <gtest/gtest.h>

TEST(SteadyClock, TodayIsAfterTheProgramWasWritten) {
    korva::SteadyClock clock;
    EXPECT_GT(clock.today(), 739000); // 2024
}
