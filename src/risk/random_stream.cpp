/*
 * Turns the object's uniform stream into normal deviates by rejection, and restarts that stream
 * from a clock.
 */
#include "risk/random_stream.h"

#include "risk/engine_math.h"

#include <cmath>

namespace korva {

double RandomStream::StandardNormal() {
    double u1 = 0.0;
    double s = 0.0;
    do {
        u1 = 2.0 * UniformRandom() - 1.0;
        const double u2 = 2.0 * UniformRandom() - 1.0;
        // Zero must be rejected too, since the logarithm and division below need s > 0.
        s = u1 * u1 + u2 * u2;
    } while (!(s > 0.0 && s < 1.0));
    return u1 * std::sqrt(-2.0 * EngineLog(s) / s);
}

std::uint32_t ClockSeed(Clock& clock) {
    // A counter of 2^32 + 5 gives seed 5.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock.performanceCounter()));
}

void RandomStream::ReseedRandom(Clock& clock) {
    Seed(ClockSeed(clock));
}

} // namespace korva
