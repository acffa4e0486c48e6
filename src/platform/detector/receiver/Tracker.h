#pragma once

#include <array>
#include <map>

#include "platform/detector/receiver/Timeline.h"

namespace platform::mark {

/// Checks that the sound still follows a timeline, which takes less sound and far less work than a search.
/// It listens for the counters alone: pilot and id are the same after a seek by whole frames.
class Tracker {
public:
    /// How many samples early or late the sound may be.
    static constexpr int REACH = 8;
    /// How well the sound matches a sequence at each of those lags.
    using Matches = std::array<Complex, 2 * REACH + 1>;

    /// `seconds` is the length of the stretch in which the timeline was found.
    Tracker(const Timeline& timeline, double seconds);

    const Timeline& timeline() const { return _timeline; }

    /// Whether the stretch bears the timeline out; if so, the timeline is corrected by it.
    bool confirm(const Stretch& stretch);
    /// Whether the newest part of the stretch leans towards the timeline by itself.
    bool heardLately(const Stretch& stretch);

private:
    struct LapCounters {
        std::vector<Complex> delayed;
        std::vector<Complex> advanced;
    };

    /// How the stretch matches both counters at each lag, and the lag where they match best together.
    struct Heard {
        std::vector<float> sound;
        double expected;
        std::int64_t position;
        Matches delayed;
        Matches advanced;
        std::ptrdiff_t best;
        float power;
    };

    Heard hear(const Stretch& stretch);
    /// Made when the timeline first reaches the lap.
    const LapCounters& countersOf(int lap);
    /// How `sound` matches the delayed and the advanced counter, if it begins within REACH of `position`.
    std::pair<Matches, Matches> match(std::span<const float> sound, std::int64_t position);
    bool recentAgrees(const Heard& heard);
    void correct(double heard, double position);

    Timeline _timeline;
    /// Over how many heard samples the pace has been measured.
    double _baseline;
    std::map<int, LapCounters> _counters;
};

}  // namespace platform::mark
