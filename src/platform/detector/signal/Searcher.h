#pragma once

#include <optional>

#include "platform/detector/signal/Timeline.h"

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

    std::optional<double> findPace(const Stretch& stretch, double maxDrift);
    Spectrum fold(std::span<const float> sound, int newestFrame = 0, int turn = 0);
    Correlation correlate(Spectrum folded, const Spectrum& sequence, AnalyticFft& fft);

    RealFft _fft;
    AnalyticFft _everyDelay;
    AnalyticFft _everyOtherDelay;
    Spectrum _pilot;
    Spectrum _id;
};

}  // namespace platform::mark
