#pragma once

#include <optional>

#include "platform/detector/receiver/Fix.h"
#include "platform/detector/receiver/Searcher.h"
#include "platform/detector/receiver/Tracker.h"
#include "platform/detector/receiver/Whitener.h"

namespace platform::mark {

/// Hears the mark in a live stream. It keeps the last 32 s of whitened sound until it follows a timeline and the last
/// 16 s while it does, what its tracker has matched of the last 24 s, a fold of the followed sound that shows the room,
/// and the sequences of the episodes that it searched or follows, and nothing else.
class Receiver {
public:
    /// Takes the next samples, one channel at INPUT_RATE, in pieces of any size. Gives the reading at their end if
    /// they found or confirmed the mark, which can happen twice a second, and whether the timeline followed so far
    /// has plainly gone.
    News push(std::span<const float> samples);

private:
    bool listen();
    bool find(const Stretch& fresh);
    bool follow(const Stretch& fresh, std::int64_t listens);
    bool searchLong(const Stretch& fresh, std::int64_t turn);
    /// At the loudspeaker's pace where it is known, or at any within MAX_DRIFT.
    bool search(const Stretch& stretch, std::optional<double> pace = std::nullopt);

    Whitener _whitener;
    Searcher _searcher;
    std::optional<Tracker> _tracker;
    /// The timeline of the last fix, which searches try first: after a seek or a loss, the sound most often goes on in
    /// the same episode and lap.
    std::optional<Timeline> _followed;
    std::int64_t _heard = 0;
    /// The whitened sound since the last fix, and how many samples came before it.
    std::vector<float> _fresh;
    std::int64_t _freshStart = 0;
    /// Since the last push gave its news.
    bool _lost = false;
};

}  // namespace platform::mark
