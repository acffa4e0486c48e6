/*
 * Subtracts the programme from the marked sound and rates what is left against the programme in
 * three ways: over the whole length, in the worst second and in the worst octave. The last two
 * keep the largest linear ratio, and measureMark turns all three into decibels at the end.
 */
#include "sim/MarkLevels.h"

#include <algorithm>
#include <numbers>
#include <numeric>

namespace sim {

namespace {

constexpr int WINDOW = 8192;
/// The rounding noise of 16 bits: neither programme nor mark counts under it.
constexpr double INAUDIBLE = 1e-10;

std::vector<double> powerByBin(const Sound& sound) {
    platform::mark::RealFft fft(WINDOW);
    Sound hann(WINDOW);
    for (int i = 0; i < WINDOW; ++i) {
        hann[i] = static_cast<float>(std::pow(std::sin(std::numbers::pi * i / WINDOW), 2));
    }
    // The floor grows with the sound's length, as the summed frames do, and keeps a silent
    // programme's bins above zero as divisors.
    std::vector<double> sums(WINDOW / 2 + 1, INAUDIBLE * static_cast<double>(sound.size()));
    Sound piece(WINDOW);
    // Frames overlap by half; a tail too short for a whole frame is left out.
    for (std::size_t start = 0; start + WINDOW <= sound.size(); start += WINDOW / 2) {
        std::ranges::transform(hann, std::span(sound).subspan(start), piece.begin(), std::multiplies());
        std::ranges::transform(sums, fft.forward(piece), sums.begin(),
                               [](double sum, auto bin) { return sum + std::norm(bin); });
    }
    return sums;
}

/// Over the octaves that begin at each half octave.
double worstOctave(const Sound& programme, const Sound& mark) {
    const std::vector<double> programmeBins = powerByBin(programme);
    const std::vector<double> markBins = powerByBin(mark);
    const std::vector<double> silentBins = powerByBin(Sound(mark.size()));
    double worst = 0;
    // Stopping below a quarter of the rate keeps 2 * first within the spectrum: first is at most
    // 2047, so the end is at most 4094 of 4097 bins.
    for (double hertz = 62.5; hertz < INPUT_RATE / 4.0; hertz *= std::numbers::sqrt2) {
        const auto first = static_cast<int>(hertz * WINDOW / INPUT_RATE);
        const auto sum = [&](const auto& bins) { return std::reduce(&bins[first], &bins[2 * first]); };
        // Taking off the silent sum removes the floor from the mark, so that a silent mark gives
        // 0.
        worst = std::max(worst, (sum(markBins) - sum(silentBins)) / sum(programmeBins));
    }
    return worst;
}

double worstSecond(std::span<const float> programme, std::span<const float> mark) {
    double worst = 0;
    // Seconds start every quarter second; a mark shorter than one second gives 0.
    for (std::size_t start = 0; start + INPUT_RATE <= mark.size(); start += INPUT_RATE / 4) {
        worst = std::max(
            worst, power(mark.subspan(start, INPUT_RATE)) / (power(programme.subspan(start, INPUT_RATE)) + INAUDIBLE));
    }
    return worst;
}

}  // namespace

MarkLevels measureMark(const Sound& programme, const Sound& withMark) {
    Sound mark(programme.size());
    std::ranges::transform(withMark, programme, mark.begin(), std::minus());
    return {decibels(power(mark) / power(programme)), decibels(worstSecond(programme, mark)),
            decibels(worstOctave(programme, mark))};
}

}  // namespace sim
