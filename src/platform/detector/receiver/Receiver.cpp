#include "platform/detector/receiver/Receiver.h"

#include <algorithm>
#include <utility>

namespace platform::mark {

namespace {

constexpr std::int64_t LISTEN_EVERY = INPUT_RATE / 2;

// The long search hears a faint mark; the short one copes with a device that moves in the hand. Both allow for clocks
// MAX_DRIFT apart.
constexpr double SHORT_SECONDS = 2;
constexpr double LONG_SECONDS = 8;
constexpr double MIDDLE_SECONDS = 4;
/// A faint mark needs longer still. These cost the most, and come once in so many long searches.
constexpr double LONGEST_SECONDS = 16;
constexpr std::int64_t LONGEST_EVERY = 4;
/// Until a timeline is found, the receiver now and then searches all of this much of the sound that it holds: the pilot
/// of a mark that is faint throughout, as under speech with long pauses through a living room, stands out of chance
/// only over some 20 to 30 s. Such a search costs up to four times the longest, for twice the paces over twice the
/// sound, and comes once in so many listens, at the listen of this turn (22 and 30 s after a join, and every 8 s
/// after), in place of a long search: chance meets the same thresholds no more often.
constexpr double WHOLE_SECONDS = 32;
constexpr std::int64_t WHOLE_EVERY = 16;
/// Where even that shows nothing, the mark's words may be too few: under speech whose pauses outlast its words, the
/// pilot over 32 s through a living room stands at 9 to 14 times chance, against the 13.5 that a search needs, and
/// the counters short of their thresholds where it passes; over a minute, twice as much. So the receiver holds this
/// much, and once it holds more than MINUTE_FROM without a timeline, the search of all of it takes every other turn of
/// the search of WHOLE_SECONDS, and a long search the turns between (46, 62 s and every 16 s after a join). It costs
/// some two and a half times a search of WHOLE_SECONDS, in place of two of them.
///
/// Chance: the pilot of a minute picks one of twice as many hypotheses of pace and delay as that of 32 s, some 6.6
/// million, and its id and counters are tested at that one alone, against the same thresholds, so that chance passes
/// a search of a minute as often as any other search, 4.9e-7 of the time; no more searches come an hour than before.
/// Where a tracker has confirmed nothing for MINUTE_FROM, the search of a minute comes in the same turns besides what
/// follow searches, 225 more an hour while it stays so, each tried for the followed episode and then for any: chance
/// passes them once in 5000 hours of such sound.
constexpr double HELD_SECONDS = 64;
constexpr double MINUTE_FROM = WHOLE_SECONDS + 8;
constexpr std::int64_t WHOLE_TURN = 12;
// The listen two before a search of all that is held is one of the longest searches, which it leaves out.
static_assert(WHOLE_EVERY % LONGEST_EVERY == 0 && (WHOLE_TURN - 2) % LONGEST_EVERY == LONGEST_EVERY - 2);
/// While a timeline is followed and the tracker is unsure, sound this long since its last confirmation is left to it
/// and to a short search every other listen; after that, a short and a long search each come once in so many listens.
constexpr double TRACKING_SECONDS = 4;
constexpr std::int64_t FOLLOWING_EVERY = 4;
/// While the tracker confirms a timeline, a short search comes once in so many listens.
constexpr std::int64_t CONFIRMED_EVERY = 4;
/// A tracker that has not confirmed its timeline for this long may have lost it, though a search still finds it.
constexpr double LOST_SECONDS = 8;
/// Two timelines this close, in the mark's samples, are the same.
constexpr double SAME_TIMELINE = 0.02 * RATE;

}  // namespace

News Receiver::push(std::span<const float> samples) {
    bool fixed = false;
    while (!samples.empty()) {
        const std::int64_t count = std::min<std::int64_t>(std::ssize(samples), LISTEN_EVERY - _heard % LISTEN_EVERY);
        _whitener.push(samples.first(count), _fresh);
        samples = samples.subspan(count);
        _heard += count;
        if (_heard % LISTEN_EVERY == 0) {
            fixed |= listen();
        }
    }
    News news{.lost = std::exchange(_lost, false)};
    if (fixed) {
        const Timeline& timeline = _tracker->timeline();
        _followed = timeline;
        const double position = timeline.positionAt(static_cast<double>(_heard)) + timeline.lead;
        news.fix = Fix{timeline.episode, START_SECONDS + position / RATE};
    }
    return news;
}

bool Receiver::listen() {
    const Stretch fresh = Stretch{_fresh, _freshStart}.last(HELD_SECONDS);
    if (_tracker) {
        _tracker->hear(fresh);
    }
    const bool silent = std::ranges::all_of(fresh.samples, [](float sample) { return sample == 0; });
    const bool lostBefore = _lost;
    const bool fixed = !silent && find(fresh);
    // Sound that has given a fix is dropped: it would only bring back the old time after a seek. So is sound from
    // before a jump.
    std::int64_t spent = fixed ? std::ssize(_fresh) : fresh.start - _freshStart;
    if (_lost && !lostBefore) {
        spent = std::max(spent, fresh.last(SHORT_SECONDS).start - _freshStart);
    }
    _fresh.erase(_fresh.begin(), _fresh.begin() + spent);
    _freshStart += spent;
    return fixed;
}

bool Receiver::minuteTurn(const Stretch& fresh, std::int64_t listens) {
    return fresh.seconds() > MINUTE_FROM && listens % WHOLE_EVERY == WHOLE_TURN && listens / WHOLE_EVERY % 2 == 1;
}

bool Receiver::searchMinute(const Stretch& fresh) {
    const std::optional<Timeline> found = _searcher.search(fresh, MAX_DRIFT, _followed);
    if (!found) {
        return false;
    }
    // The search may rest on sound from before a seek, most of what it hears: the tracker, started afresh from what it
    // finds, closer than the tracker's own timeline may have drifted to, reads that only once the newest sound confirms
    // it. Another timeline than the followed one is read at once, unless the followed one still holds.
    if (stillFollows(*found)) {
        return false;
    }
    const bool another = _tracker && !isFollowed(*found);
    _tracker.emplace(*found);
    _tracker->hear(fresh);
    return another;
}

bool Receiver::find(const Stretch& fresh) {
    const std::int64_t listens = _heard / LISTEN_EVERY;
    if (_tracker) {
        // A tracker that has confirmed nothing for as long as the search of a minute needs may have let go of a mark
        // so faint that only that search hears it.
        return follow(fresh, listens) || (_tracker && minuteTurn(fresh, listens) && searchMinute(fresh));
    }
    // Once there is more, the long search hears the same sound each time, and more besides.
    const bool longer = fresh.seconds() > SHORT_SECONDS + 0.25;
    if ((!longer || listens % 2 == 0) && search(fresh.last(SHORT_SECONDS))) {
        return true;
    }
    // In the turn of the search of all that is held, that search takes the place of the long one; the longest search
    // a second before it hears the newer half of the same sound, and is left out for its cost. Once the receiver holds
    // enough for the search of a minute, that search takes every other such turn, and the long search the turns
    // between.
    const bool holdsMore = fresh.seconds() > LONGEST_SECONDS + 0.25;
    const std::int64_t turn = listens % WHOLE_EVERY;
    if (holdsMore && turn == WHOLE_TURN) {
        if (fresh.seconds() <= MINUTE_FROM) {
            return search(fresh.last(WHOLE_SECONDS));
        }
        if (minuteTurn(fresh, listens)) {
            return searchMinute(fresh);
        }
    }
    return longer && !(holdsMore && turn == WHOLE_TURN - 2) && searchLong(fresh, listens);
}

/// While a timeline is followed, the tracker judges every listen. Where it is unsure, it needs a few seconds to confirm
/// a faint mark, or to find it again after a pause, and searching as often as when nothing is known would cost much
/// and seldom find another; before that, a short search every other listen finds a seek soon.
bool Receiver::follow(const Stretch& fresh, std::int64_t listens) {
    switch (_tracker->judge()) {
        case Tracker::Verdict::CONFIRMED:
            // The tracker weighs many seconds together, and goes on confirming for a while on sound from before a
            // seek: a short search now and then finds the new moment sooner. It hears the half second since the last
            // confirmation, since each one spends the sound before it. A seek leaves the loudspeaker's pace as the
            // tracker has measured it, so no other is tried.
            if (listens % CONFIRMED_EVERY == 0) {
                search(fresh.last(SHORT_SECONDS), _tracker->timeline().pace);
            }
            return true;
        case Tracker::Verdict::GONE:
            _tracker.reset();
            _lost = true;
            return search(fresh.last(SHORT_SECONDS));
        case Tracker::Verdict::UNSURE: break;
    }
    const bool settled = fresh.seconds() > TRACKING_SECONDS;
    if (listens % (settled ? FOLLOWING_EVERY : 2) == 0) {
        return search(fresh.last(SHORT_SECONDS));
    }
    return settled && listens % FOLLOWING_EVERY == 1 && searchLong(fresh, listens / FOLLOWING_EVERY);
}

/// The `turn`th long search: every other one shorter, for a mark that began only part of the way in, and now and then
/// the longest. Each overlaps the last by much.
bool Receiver::searchLong(const Stretch& fresh, std::int64_t turn) {
    if (fresh.seconds() <= LONG_SECONDS + 0.25) {
        return search(fresh);
    }
    const double seconds = turn % 2 == 1                               ? MIDDLE_SECONDS
                           : turn % LONGEST_EVERY == LONGEST_EVERY - 2 ? LONGEST_SECONDS
                                                                       : LONG_SECONDS;
    return search(fresh.last(seconds));
}

bool Receiver::isFollowed(const Timeline& found) const {
    const auto heard = static_cast<double>(_heard);
    return _tracker && found.episode == _tracker->timeline().episode &&
           std::abs(found.positionAt(heard) - _tracker->timeline().positionAt(heard)) < SAME_TIMELINE;
}

/// Another moment is not read while the newest sound still bears out the followed one by itself: after a seek it does
/// not, where a search of half a second now and then matches another lap's counters by chance.
bool Receiver::stillFollows(const Timeline& found) {
    return _tracker && !isFollowed(found) && _tracker->heardLately();
}

bool Receiver::search(const Stretch& stretch, std::optional<double> pace) {
    const std::optional<Timeline> found =
        pace ? _searcher.searchAtPace(stretch, *pace, _followed) : _searcher.search(stretch, MAX_DRIFT, _followed);
    if (!found) {
        return false;
    }
    // Finding the followed timeline again reads it less closely than the tracker has come to (by up to 2 ms in clean
    // sound), so the tracker goes on. It may have drifted out of its reach, as after a long noise, before it had
    // measured the loudspeaker's pace: once it has not confirmed for so long, the search's reading takes over, but only
    // if the newest sound bears it out by itself, since a search may rest on sound from before a seek alone. After a
    // seek by whole frames, chance passes that test, two standard deviations for each counter, once in 1900 searches
    // that still find the old timeline.
    const auto heard = static_cast<double>(_heard);
    const bool followed = isFollowed(*found);
    if (followed && heard - _tracker->confirmedAt() < LOST_SECONDS * INPUT_RATE) {
        return false;
    }
    if (stillFollows(*found)) {
        return false;
    }
    Tracker next(*found);
    next.hear(stretch);
    if (followed && !next.heardLately()) {
        return false;
    }
    _tracker = std::move(next);
    return true;
}

}  // namespace platform::mark
