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

    struct Channel;

    /// How well each counter's sequence in each lap matches the sound, over every path of the channel.
    struct Counters {
        /// For each lap, by frequency, with a mean power of 1.
        std::vector<Spectrum> delayedProducts;
        std::vector<Spectrum> advancedProducts;
        /// For each lap, by the frame's slot, with a mean power of 1.
        std::vector<Correlation> delayed;
        std::vector<Correlation> advanced;
        /// For each frame in the sound, counting back from the newest, the share of its samples in older frames.
        std::vector<float> olderShares;

        /// How both counters agree with `frame` (a lap and a slot), with the mean power of one. The frames older
        /// than its slot belong to the lap before, whose counters share the fold.
        Complex match(int frame) const;
        /// Mixes `ofLap(lap, slot)` of the frame's lap with that of the lap before, as much as the sound holds of it.
        Complex mixed(int frame, const auto& ofLap) const;
    };

    void refineByCounters(Channel& channel, const Counters& counters, int frame);
    std::optional<double> findPace(const Stretch& stretch, double maxDrift);
    float pilotPower(const Stretch& stretch, double pace);
    std::vector<float> weighByPilot(std::vector<float> sound, const Spectrum& paths);
    Counters correlateCounters(std::span<const float> sound, int newestFrame, int episode, const Spectrum& paths);
    Spectrum fold(std::span<const float> sound, int newestFrame = 0, int turn = 0);
    Correlation correlate(Spectrum folded, const Spectrum& sequence, AnalyticFft& fft);
    /// How a sequence whose product with the fold is `product` matches at each whole number of slots of delay,
    /// gathered over every path of the channel whose spectrum is `paths`.
    Correlation overPaths(const Spectrum& product, const Spectrum& paths);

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
