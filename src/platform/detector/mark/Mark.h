#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/detector/mark/Fft.h"

/// The watermark's format. Soundtracks already broadcast depend on every number in this file.
///
/// The mark is a run of frames, each the sum of four sequences of periodic noise, shifted cyclically by whole slots:
/// the pilot, unshifted; the id, delayed by the episode; and two counters seeded by the episode and the lap, one
/// delayed and one advanced by the frame's slot. Frame n is slot n % SLOTS of lap n / SLOTS. A wrong id picks counters
/// that are not there, so there is no checksum. An echo delays both counters alike, so it cannot pass for another
/// frame.
namespace platform::mark {

/// Samples a second. All the positions and lengths below count these samples.
constexpr int RATE = 12'000;
constexpr int SLOT = 32;
constexpr int SLOTS = 1024;
constexpr int FRAME = SLOT * SLOTS;
constexpr double FRAME_SECONDS = static_cast<double>(FRAME) / RATE;
/// A lap of SLOTS frames lasts 46.6 minutes. Eight of them carry a programme of six hours, and cost the search for
/// the counter a third of a standard deviation more in the score that it needs, for the eight times as many
/// values that chance could match.
constexpr int LAPS = 8;

constexpr int LOW_HZ = 500;
constexpr int HIGH_HZ = 5500;

/// Shares of the mark's power. The id, which the counters check, needs least.
constexpr float PILOT_SHARE = 0.38f;
constexpr float ID_SHARE = 0.24f;
constexpr float COUNTERS_SHARE = 0.38f;

constexpr int FIRST_EPISODE = 1;
constexpr int LAST_EPISODE = SLOTS - 1;

/// What the mark's clock reads at the start of frame 0.
constexpr double START_SECONDS = 120;
/// The counter's last values stay unused, so that listening past the end never wraps round to the start.
constexpr double MAX_SECONDS = (LAPS * SLOTS - 4.0) * FRAME / RATE;

/// The first bin at or above `hertz` in a transform of `size` samples.
constexpr int binAt(int hertz, int size, int rate = RATE) {
    return (hertz * size + rate - 1) / rate;
}

/// The place of any position within its frame.
constexpr int wrap(std::int64_t position) {
    return static_cast<int>(position & (FRAME - 1));
}

/// Each sequence has magnitude 1 and a seeded phase in every bin of the band.
Spectrum pilotSequence();
Spectrum idSequence();
/// Lap 0 has the seeds that the mark had before it had laps, so that the soundtracks marked then still read.
Spectrum delayedCounterSequence(int episode, int lap = 0);
Spectrum advancedCounterSequence(int episode, int lap = 0);

/// The lap of a frame that may lie before the first or after the last, as the nearest lap that there is.
constexpr int lapOf(std::int64_t frame) {
    return frame < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(frame / SLOTS, LAPS - 1));
}

}  // namespace platform::mark
