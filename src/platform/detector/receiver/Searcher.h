#pragma once

#include <array>
#include <optional>

#include "platform/detector/receiver/Timeline.h"

namespace platform::mark {

/// Reads the mark from a stretch of sound without knowing anything about it. The stretch may begin anywhere.
class Searcher {
public:
    Searcher();

    /// Allows for a loudspeaker whose clock is out by up to `maxDrift`, a fraction.
    std::optional<Timeline> search(const Stretch& stretch, double maxDrift);

private:
    /// For each delay of a sequence within the frame, how well it matches. The mean power is 1.
    using Correlation = std::vector<Complex>;

    /// How well each counter's sequence in each lap matches the sound.
    struct Counters {
        /// By frequency, with a mean power of 1.
        std::vector<Spectrum> delayedProducts;
        std::vector<Spectrum> advancedProducts;
        /// By delay: every delay in the laps revealed, and in the others only those a whole number of slots from
        /// the strongest path.
        std::vector<Correlation> delayed;
        std::vector<Correlation> advanced;
        /// For each frame in the sound, counting back from the newest, the share of its samples in older frames.
        std::vector<float> olderShares;

        /// How both counters agree with `frame` (a lap and a slot) at `delay`, with the mean power of one.
        Complex match(int delay, int frame) const;
    };

    /// The turns of phase that find a correlation at the delays a whole number of slots from `delay` alone.
    struct SlotTurns {
        explicit SlotTurns(int delay);

        int residue;
        std::array<Complex, SLOT> coarse{};
        std::array<Complex, SLOTS> fine{};
    };

    std::optional<double> findPace(const Stretch& stretch, double maxDrift);
    Counters correlateCounters(std::span<const float> sound, int newestFrame, int episode, int peak);
    /// Fills in every delay of a lap.
    void reveal(Counters& counters, int lap);
    Spectrum fold(std::span<const float> sound, int newestFrame = 0, int turn = 0);
    Correlation correlate(Spectrum folded, const Spectrum& sequence, AnalyticFft& fft);
    Correlation atSlotsFrom(const Spectrum& product, const SlotTurns& turns);

    RealFft _fft;
    AnalyticFft _everyDelay;
    AnalyticFft _everyOtherDelay;
    AnalyticFft _everySlot;
    Spectrum _pilot;
    Spectrum _id;
    /// Each lap's counter sequences of the episode searched last, since the next search most often finds it again.
    int _counterEpisode = 0;
    std::vector<Spectrum> _delayedSequences;
    std::vector<Spectrum> _advancedSequences;
};

}  // namespace platform::mark
