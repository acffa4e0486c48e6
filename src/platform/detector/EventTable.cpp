/*
 * A move sets the stretch from `_from` to `_to`, and takeChange then works out from it, call by
 * call, which entry has a start or an end due, flipping that entry's flag as it hands the change
 * out. Nothing is queued, so an edit between calls counts at once, and changes not taken before
 * the next move are judged by the new stretch instead.
 */
#include "platform/detector/EventTable.h"

#include <algorithm>
#include <limits>

namespace platform {

void EventTable::add(TimedEvent event) {
    _entries.push_back({std::move(event)});
}

void EventTable::update(const TimedEvent& event) {
    for (Entry& entry : _entries) {
        if (entry.event.id == event.id) {
            entry.event = event;
        }
    }
}

void EventTable::remove(const std::string& id) {
    std::erase_if(_entries, [&](const Entry& entry) { return entry.event.id == id; });
}

void EventTable::clear() {
    _entries.clear();
    _latest = {};
}

void EventTable::playTo(double time) {
    // A time before `_to` gives an empty stretch at `_to`, which keeps events already passed from
    // starting again.
    move(_to, std::max(_to, time));
}

void EventTable::seekTo(double time) {
    // With both ends equal no start counts as passed, so an event starts only if the time lies
    // inside it.
    move(time, time);
}

void EventTable::move(double from, double to) {
    _from = from;
    _to = to;
    for (Entry& entry : _entries) {
        entry.startedInThisMove = false;
    }
}

std::optional<EventTable::Change> EventTable::takeChange() {
    Entry* first = nullptr;
    // Where one event ends as another starts, the end comes first.
    std::pair<double, bool> firstOrder;
    for (Entry& entry : _entries) {
        const std::optional<double> due = dueAt(entry);
        if (due && (!first || std::pair(*due, !entry.underWay) < firstOrder)) {
            first = &entry;
            firstOrder = {*due, !entry.underWay};
        }
    }
    if (!first) {
        return std::nullopt;
    }
    first->underWay = !first->underWay;
    if (first->underWay) {
        first->startedInThisMove = true;
        _latest = first->event;
    }
    return Change{first->underWay, first->event};
}

std::optional<double> EventTable::dueAt(const Entry& entry) const {
    const TimedEvent& event = entry.event;
    const bool inside = event.start <= _to && _to < event.end;
    if (entry.underWay) {
        // An event that a seek or an edit has left behind, rather than play running past its end,
        // is due at the lowest time and so ends before anything else happens.
        const double ended = event.end > _from && event.end <= _to ? event.end : std::numeric_limits<double>::lowest();
        return inside ? std::nullopt : std::optional(ended);
    }
    const bool reached = _from < event.start && event.start <= _to;
    // An event from 10 to 12 crossed by a move from 9 to 13 starts, then ends. It still counts as
    // reached after that, and the flag alone stops it from starting again without end.
    return (inside || reached) && !entry.startedInThisMove ? std::optional(event.start) : std::nullopt;
}

}  // namespace platform
