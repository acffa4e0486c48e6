#include "platform/detector/mark/Mark.h"

#include <numbers>
#include <random>

namespace platform::mark {

namespace {

constexpr int PHASES = 65536;

/// Every phase that a bin can have, made once: a search may need the sequences of a new episode every time.
const std::vector<Complex>& phases() {
    static const std::vector<Complex> table = [] {
        constexpr float RADIANS_PER_STEP = 2 * std::numbers::pi_v<float> / PHASES;
        std::vector<Complex> phases(PHASES);
        for (int step = 0; step < PHASES; ++step) {
            phases[step] = std::polar(1.0f, static_cast<float>(step) * RADIANS_PER_STEP);
        }
        return phases;
    }();
    return table;
}

Spectrum sequence(std::uint32_t seed) {
    // The engine's output is the same everywhere; that of the standard distributions is not.
    std::mt19937 engine(seed);
    const std::vector<Complex>& phase = phases();
    Spectrum spectrum(FRAME / 2 + 1);
    for (int bin = binAt(LOW_HZ, FRAME); bin < binAt(HIGH_HZ, FRAME); ++bin) {
        spectrum[bin] = phase[engine() >> 16];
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

// Each lap takes two more runs of SLOTS seeds, one for each counter, after those of the pilot and the id.
Spectrum delayedCounterSequence(int episode, int lap) {
    return sequence((2 * lap + 1) * SLOTS + episode);
}

Spectrum advancedCounterSequence(int episode, int lap) {
    return sequence((2 * lap + 2) * SLOTS + episode);
}

}  // namespace platform::mark
