#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "platform/detector/receiver/Timeline.h"

namespace platform::mark {

/// Follows one timeline once a search has found it, which takes far less sound and work than a search: it matches
/// each half second of sound as it comes with the sequences that the timeline predicts, over the room's paths, and
/// weighs them together over tens of seconds. The counters confirm it; pilot and id run on through a seek by whole
/// frames, so the pilot tells a jump, where the counters stop matching, from a faint stretch.
class Tracker {
public:
    /// How many samples early or late the sound may be.
    static constexpr int REACH = 8;
    /// How well the sound matches a sequence at each of those lags.
    using Matches = std::array<Complex, 2 * REACH + 1>;

    enum class Verdict {
        /// Too little heard either way: coast.
        UNSURE,
        /// The timeline holds, and has been corrected by the sound.
        CONFIRMED,
        /// The newest sound plainly contradicts it: the programme has jumped or gone.
        GONE
    };

    explicit Tracker(const Timeline& timeline);

    const Timeline& timeline() const { return _timeline; }
    /// Samples heard before the last confirmation.
    double confirmedAt() const { return _confirmedAt; }

    /// Takes in the part of the stretch after all that it has heard.
    void hear(const Stretch& stretch);
    Verdict judge();
    /// Whether the newest sound leans towards the timeline by itself, for each counter alone.
    bool heardLately();

private:
    struct LapSequences {
        std::vector<Complex> delayed;
        std::vector<Complex> advanced;
    };

    /// How half a second of sound matched the sequences, at lags counted from `position`, the mark's position that
    /// the timeline predicted at its first sample.
    struct Piece {
        double start;
        std::int64_t position;
        Matches delayed;
        Matches advanced;
        Matches pilot;
        /// The mean power of a chance match with one sequence.
        float chance;
    };

    /// A lag against the timeline, for the newest `count` pieces.
    struct Hypothesis {
        int lag = 0;
        std::size_t count = 0;
    };

    /// A lag against the timeline at the newest sound, which grows by `drift` over the hypothesis's pieces where the
    /// pace is out.
    struct Line {
        Hypothesis at;
        int drift = 0;
    };

    /// What the pieces of a hypothesis add up to.
    struct Sum {
        Complex delayed;
        Complex advanced;
        Complex pilot;
        float chance = 0;

        Sum operator-(const Sum& other) const;
        /// Of both counters together, as a multiple of chance's mean.
        float power() const;
    };

    void hearPiece(const Stretch& piece);
    Sum sum(const Hypothesis& hypothesis, std::size_t first = 0) const;
    std::vector<Hypothesis> candidates() const;
    bool bears(const Hypothesis& hypothesis, float least) const;
    static std::pair<int, float> bestLag(const std::function<Sum(int)>& sumAt);
    bool contradicted() const;
    bool bearsOut(const Hypothesis& hypothesis, std::size_t recent) const;
    bool steady(const Hypothesis& hypothesis) const;
    /// Made when the timeline first reaches the lap.
    const LapSequences& sequencesOf(int lap);
    Line lineThrough(const Hypothesis& hypothesis) const;
    void moveTo(const Line& line);
    std::optional<int> driftOver(const Hypothesis& hypothesis) const;

    Timeline _timeline;
    double _heardTo = 0;
    double _confirmedAt;
    std::deque<Piece> _pieces;
    std::vector<Complex> _pilot;
    std::map<int, LapSequences> _counters;
};

}  // namespace platform::mark
