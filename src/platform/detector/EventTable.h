#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Times are seconds of programme time.
struct TimedEvent {
    std::string id;
    std::string type;
    double start = 0;
    double end = 0;
};

/// The timed events of a programme, and which of them are under way.
class EventTable {
public:
    struct Change {
        bool starts;
        TimedEvent event;
    };

    void add(TimedEvent event);
    /// Replaces the type and times of the events with this one's id.
    void update(const TimedEvent& event);
    void remove(const std::string& id);
    void clear();

    /// Time runs on, and every event on the way starts. It never runs back, so that a small correction of the clock
    /// repeats nothing.
    void playTo(double time);
    /// Time jumps, and only the events in which it lands start.
    void seekTo(double time);

    /// The earliest start or end that the last move has brought about and that has not been taken yet. The table may
    /// be edited between two calls.
    std::optional<Change> takeChange();

    /// The event that started last.
    const TimedEvent& latest() const { return _latest; }

private:
    struct Entry {
        TimedEvent event;
        bool underWay = false;
        bool startedInThisMove = false;
    };

    void move(double from, double to);
    std::optional<double> dueAt(const Entry& entry) const;

    std::vector<Entry> _entries;
    TimedEvent _latest;
    double _from = 0;
    double _to = 0;
};

}  // namespace platform
