#pragma once

#include <array>
#include <optional>

#include "platform/detector/receiver/SplitFft.h"
#include "platform/detector/receiver/Timeline.h"

namespace platform::mark {

/// Reads the mark from a stretch of sound. The stretch may begin anywhere.
class Searcher {
public:
    /// A drift that moves the two ends of a stretch this many seconds apart is the step between the paces tried.
    static constexpr double PACE_STEP_SECONDS = 130e-6;

    Searcher();

    /// Allows for a loudspeaker whose clock is out by up to `maxDrift`, a fraction. Where the sound last followed a
    /// timeline, as after a seek or a loss, its episode's frames near where it had reached are tried first, against
    /// lower thresholds for the fewer hypotheses, and then every episode's.
    std::optional<Timeline> search(const Stretch& stretch, double maxDrift,
                                   const std::optional<Timeline>& followed = std::nullopt);
    /// As `search`, where the loudspeaker's pace is known, as while a timeline is followed: a seek leaves it as it was.
    std::optional<Timeline> searchAtPace(const Stretch& stretch, double pace,
                                         const std::optional<Timeline>& followed = std::nullopt);

    /// Consecutive frames of the counter, of which the first begins a lap.
    struct Frames {
        int first = 0;
        int count = LAPS * SLOTS;

        /// The lap that `followed` has reached by `heard` samples, and its neighbour nearer to there: the sound may
        /// have crossed into it, or come from it.
        static Frames near(const Timeline& followed, double heard);
    };
    /// The least scores, in standard deviations, that a reading of the counter needs alone and with the id's.
    struct Thresholds {
        float counter;
        float joint;
    };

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

    /// A stretch folded at one pace, and how the pilot matches it there.
    struct Glimpse;
    /// What the pilot and the id show of a stretch, before an episode is chosen.
    struct Heard;
    /// An episode's counters, matched through the channel that the pilot and that episode's id show.
    struct Reading;

    /// Each lap's counter sequences of one episode.
    struct Sequences {
        int episode = 0;
        std::vector<Spectrum> delayed;
        std::vector<Spectrum> advanced;
    };

    std::optional<Timeline> searchGlimpsed(const Stretch& stretch, Glimpse glimpse,
                                           const std::optional<Timeline>& followed);
    std::optional<Heard> hear(const Stretch& stretch, Glimpse glimpse);
    Reading read(const Heard& heard, int episode);
    std::optional<Timeline> decideFollowed(const Heard& heard, const Reading& reading, const Timeline& followed);
    std::optional<Timeline> decide(const Heard& heard, const Reading& reading, Frames frames, float idScore,
                                   Thresholds least);
    void refineByCounters(Channel& channel, const Counters& counters, int frame);
    std::optional<Glimpse> findPace(const Stretch& stretch, double maxDrift);
    Glimpse glimpse(const Stretch& stretch, double pace);
    SplitComplex matchesBetween(const Glimpse& glimpse);
    std::vector<float> weighByPilot(std::vector<float> sound, const Spectrum& paths);
    Counters correlateCounters(std::span<const float> sound, int newestFrame, int episode, const Spectrum& paths);
    const Sequences& sequencesOf(int episode);
    Spectrum fold(std::span<const float> sound, int newestFrame = 0, int turn = 0);
    /// How a sequence whose product with the fold is `product` matches at each whole number of slots of delay,
    /// gathered over every path of the channel whose spectrum is `paths`.
    Correlation overPaths(const Spectrum& product, const Spectrum& paths);

    RealFft _fft;
    SplitRealFft _splitFft;
    AnalyticFft _everyDelay;
    SplitFft _everyOtherDelay;
    AnalyticFft _everySlot;
    Spectrum _pilot;
    /// Its bins below FRAME / 2.
    SplitComplex _splitPilot;
    Spectrum _id;
    /// For each bin below FRAME / 2, the turn that a delay of one sample gives it.
    SplitComplex _sampleTurns;
    /// The frames of the sound at the pace glimpsed last, added up.
    std::vector<float> _folded;
    /// Those of the two episodes searched last, the newest first: the next search most often finds one of them again,
    /// as the followed episode and the one that plays now.
    std::array<Sequences, 2> _sequences;
};

}  // namespace platform::mark
