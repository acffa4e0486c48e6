#include "platform/detector/signal/Mark.h"

#include <numbers>
#include <random>

namespace platform::mark {

namespace {

Spectrum sequence(std::uint32_t seed) {
    // The engine's output is the same everywhere; that of the standard distributions is not.
    std::mt19937 engine(seed);
    constexpr float RADIANS_PER_STEP = 2 * std::numbers::pi_v<float> / 65536;
    Spectrum spectrum(FRAME / 2 + 1);
    for (int bin = binAt(LOW_HZ, FRAME); bin < binAt(HIGH_HZ, FRAME); ++bin) {
        spectrum[bin] = std::polar(1.0f, static_cast<float>(engine() >> 16) * RADIANS_PER_STEP);
    }
    return spectrum;
}

}  // namespace

Spectrum pilotSequence() {
    return sequence(1);
}

Spectrum idSequence() {
    return sequence(2);
}

Spectrum delayedCounterSequence(int episode) {
    return sequence(SLOTS + episode);
}

Spectrum advancedCounterSequence(int episode) {
    return sequence(2 * SLOTS + episode);
}

}  // namespace platform::mark
