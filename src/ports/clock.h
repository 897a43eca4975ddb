#pragma once
// The system clock as the core sees it: a 32-bit millisecond tick count that wraps, and a
// high-resolution counter. Tests drive a fake; the program uses SteadyClock.

#include <chrono>
#include <cstdint>

namespace korva {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
    virtual std::uint32_t tickCount() = 0;
    // A high-resolution counter value (any unit); used to seed the random generator.
    virtual std::int64_t performanceCounter() = 0;
    // Today's date as a day number (1 January of year 1 is day 1).
    virtual std::int32_t today() = 0;
};

class SteadyClock : public Clock {
public:
    std::uint32_t tickCount() override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<std::uint32_t>(ms.count());
    }
    std::int64_t performanceCounter() override {
        return std::chrono::steady_clock::now().time_since_epoch().count();
    }
    std::int32_t today() override {
        const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        // 1 January 1970 is day 719163 when 1 January of year 1 is day 1.
        return static_cast<std::int32_t>(days.time_since_epoch().count() + 719163);
    }
};

} // namespace korva
