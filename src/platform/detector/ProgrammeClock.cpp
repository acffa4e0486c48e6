/*
 * Programme time is the caller's clock plus what the last fix and the offset add, and a tick moves
 * the event table there and raises what that changed. Fixes come in through hear, which starts or
 * renews sync; advanceTo ticks while sync is held, and a tick drops it once the last fix is too
 * old. Handlers run in the middle of these methods and may change the state, so sync is looked at
 * again after them.
 */
#include "platform/detector/ProgrammeClock.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace platform {

namespace {

// In seconds.
constexpr double REPORT_EVERY = 0.25;
// How long time runs on without a new fix before sync is lost.
constexpr double MAX_COAST = 12;
/// A fix that moves the time by more than this is a seek.
constexpr double MAX_CORRECTION = 0.5;

std::string timeText(double seconds) {
    return fmt::format("{:.3f}", seconds);
}

}  // namespace

ProgrammeClock::ProgrammeClock(Raise raise) : _raise(std::move(raise)) {}

void ProgrammeClock::advanceTo(double now) {
    // In steps, so that even after a stall of the caller steady play does not look like a jump.
    while (_sync == Sync::HELD && _now < now) {
        // Going from 1 to 1.6 ticks at 1.25, 1.5 and 1.6.
        tick(std::min(_now + REPORT_EVERY, now));
    }
    // Needed when sync is not held or was lost on the way: the clock still follows the caller,
    // since time() is built on it.
    _now = now;
}

void ProgrammeClock::hear(const mark::Fix& fix, double heardAt) {
    // A fix of 100 s heard at 7 s puts the mark 93 s ahead, so at 7.5 s programme time is 100.5 s
    // plus the offset.
    _markAhead = fix.seconds - heardAt;
    _confirmedAt = heardAt;
    const Sync before = std::exchange(_sync, Sync::HELD);
    if (before == Sync::NOT_YET) {
        _raise("syncFirst", timeText(time()));
    }
    if (std::exchange(_episode, fix.episode) != fix.episode) {
        // Another episode has another timeline, so the tick below must seek even if the times
        // happen to agree.
        _played.reset();
        _raise("contentFound", std::to_string(fix.episode));
    }
    if (before == Sync::LOST) {
        _raise("resync", timeText(time()));
    }
    // A handler called above may have lost or reset the sync.
    if (_sync == Sync::HELD) {
        tick(_now);
    }
}

void ProgrammeClock::lose() {
    if (_sync == Sync::HELD) {
        loseSync();
    }
}

void ProgrammeClock::reset() {
    _events.clear();
    _sync = Sync::NOT_YET;
    _episode = 0;
    _played.reset();
}

void ProgrammeClock::loseSync() {
    _sync = Sync::LOST;
    _played.reset();
    _raise("syncLost", timeText(time()));
}

void ProgrammeClock::tick(double now) {
    const double elapsed = now - std::exchange(_now, now);
    if (now - _confirmedAt > MAX_COAST) {
        loseSync();
        return;
    }
    const double programmeTime = time();
    // If 0.25 s pass and programme time goes from 100 to 100.4, it is 0.15 s off and plays on; at
    // 101 it is 0.75 s off and seeks.
    const bool jumped = !_played || std::abs(programmeTime - *_played - elapsed) > MAX_CORRECTION;
    _played = programmeTime;
    if (jumped) {
        _events.seekTo(programmeTime);
    } else {
        _events.playTo(programmeTime);
    }
    if (jumped || now >= _reportedAt + REPORT_EVERY) {
        _reportedAt = now;
        _raise("videoTime", timeText(programmeTime));
    }
    // Changes are taken one at a time because a handler may edit or empty the table in between.
    while (const std::optional<EventTable::Change> change = _events.takeChange()) {
        _raise(change->starts ? "eventStart" : "eventEnd",
               fmt::format("{}#-#{}#-#{}", change->event.id, change->event.type, timeText(programmeTime)));
    }
}

}  // namespace platform
