#pragma once
// A clock the test drives: every tickCount() call returns the current tick and then advances it
// by `step` milliseconds, so a run's time marks are known in advance.

#include "ports/clock.h"

#include <cstdint>

namespace korva::testing {

class FakeClock : public Clock {
public:
    std::uint32_t tickCount() override {
        const std::uint32_t now = ticks;
        ticks += step;
        return now;
    }
    std::int64_t performanceCounter() override { return counter; }
    std::int32_t today() override { return day; }

    std::uint32_t ticks = 1000;
    std::uint32_t step = 0;
    std::int64_t counter = 0;
    std::int32_t day = 732453;
};

} // namespace korva::testing
