#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/detector/mark/Mark.h"
#include "platform/detector/receiver/Whitener.h"

namespace platform::mark {

/// The mark's samples for each one heard, when the loudspeaker's clock and the microphone's agree.
constexpr double NOMINAL_PACE = static_cast<double>(RATE) / INPUT_RATE;

/// Whitened sound, and how many samples were heard before it.
struct Stretch {
    std::span<const float> samples;
    std::int64_t start = 0;

    double seconds() const { return static_cast<double>(samples.size()) / INPUT_RATE; }
    double middle() const { return static_cast<double>(start) + static_cast<double>(samples.size()) / 2; }
    /// How many samples were heard by its end.
    double end() const { return static_cast<double>(start) + static_cast<double>(samples.size()); }

    /// Its end, or all of it if it is no longer than that.
    Stretch last(double seconds) const;

    /// The samples nearest to those of a mark that goes at `pace`.
    std::vector<float> atPace(double pace) const;

    /// Calls `take(index, sample)` for each of those samples in turn, without keeping them.
    template <typename Take>
    void forEachAtPace(double pace, const Take& take) const {
        // Fixed point, since this loop runs for every pace that a search tries.
        constexpr std::uint64_t ONE = 1ULL << 32;
        const auto step = static_cast<std::uint64_t>(ONE / pace);
        const std::size_t count = samples.size() * ONE / step;
        std::uint64_t at = ONE / 2;
        std::size_t i = 0;
        // Four at a time, each from the same start, so that none waits for the one before.
        for (; i + 4 <= count; i += 4, at += 4 * step) {
            take(i, samples[at / ONE]);
            take(i + 1, samples[(at + step) / ONE]);
            take(i + 2, samples[(at + 2 * step) / ONE]);
            take(i + 3, samples[(at + 3 * step) / ONE]);
        }
        for (; i < count; ++i, at += step) {
            take(i, samples[at / ONE]);
        }
    }
};

/// Where in which episode's mark the sound is, as a straight line through the samples heard.
struct Timeline {
    int episode = 0;
    /// A count of samples heard, and the mark's position there on the sound's strongest path.
    double heard = 0;
    double position = 0;
    double pace = NOMINAL_PACE;
    /// By how many of the mark's samples the direct sound comes earlier, where an echo is the strongest path.
    int lead = 0;
    /// How the room carries the mark to the microphone, as the search that found the timeline heard it: the spectrum
    /// of its paths, the strongest at delay 0, by which a sequence's spectrum is multiplied to gather a match over
    /// them all. Empty for the strongest path alone.
    Spectrum paths;

    double positionAt(double samplesHeard) const { return position + (samplesHeard - heard) * pace; }
};

}  // namespace platform::mark
