#pragma once

#include <array>

#include "platform/detector/signal/Timeline.h"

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

private:
    bool recentAgrees(std::span<const float> sound, std::int64_t position, const Matches& delayed,
                      const Matches& advanced, std::ptrdiff_t best) const;
    void correct(double heard, double position);

    Timeline _timeline;
    /// Over how many heard samples the pace has been measured.
    double _baseline;
    std::vector<Complex> _delayed;
    std::vector<Complex> _advanced;
};

}  // namespace platform::mark
