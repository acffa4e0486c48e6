#pragma once

#include <optional>

#include "platform/detector/receiver/Fix.h"
#include "platform/detector/receiver/Searcher.h"
#include "platform/detector/receiver/Tracker.h"
#include "platform/detector/receiver/Whitener.h"

namespace platform::mark {

/// Hears the mark in a live stream. It keeps the whitened sound since its last reading, up to the last 64 s (12 MB),
/// what its tracker has matched of the last 24 s, and the sequences of the episodes that it searched or follows, and
/// nothing else.
class Receiver {
public:
    /// How far the loudspeaker's clock may be out, as a fraction, in the searches that do not know its pace.
    static constexpr double MAX_DRIFT = 200e-6;

    /// Takes the next samples, one channel at INPUT_RATE, in pieces of any size. Gives the reading at their end if
    /// they found or confirmed the mark, which can happen twice a second, and whether the timeline followed so far
    /// has plainly gone.
    News push(std::span<const float> samples);

private:
    bool listen();
    bool find(const Stretch& fresh);
    bool follow(const Stretch& fresh, std::int64_t listens);
    bool searchLong(const Stretch& fresh, std::int64_t turn);
    /// Whether this listen searches all that is held, a minute or nearly.
    static bool minuteTurn(const Stretch& fresh, std::int64_t listens);
    /// Searches all that is held, a minute or nearly: before a timeline is found, or while the tracker has confirmed
    /// nothing for as long as `fresh` lasts, all of which came after the last reading. What this finds takes the
    /// tracker's place, since it rests on more sound than the tracker weighs: another timeline than the followed one is
    /// read at once, and the followed one, or the first found, once the tracker confirms it.
    bool searchMinute(const Stretch& fresh);
    /// Whether `found` is the timeline that the tracker follows.
    bool isFollowed(const Timeline& found) const;
    /// Whether `found` is another timeline than the followed one, while the newest sound still bears that one out.
    bool stillFollows(const Timeline& found);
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
