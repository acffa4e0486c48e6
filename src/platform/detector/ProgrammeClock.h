#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/detector/EventTable.h"
#include "platform/detector/receiver/Fix.h"

namespace platform {

/// Keeps programme time between the receiver's fixes, and raises the detector's status events as it passes.
/// It has no clock of its own: `now` and `heardAt` are seconds on the caller's.
class ProgrammeClock {
public:
    /// A handler may call anything here but `advanceTo` and `hear`.
    using Raise = std::function<void(const std::string& code, const std::string& level)>;

    explicit ProgrammeClock(Raise raise);

    void advanceTo(double now);
    /// `heardAt` is when the fix was true, which is a little while ago by the time it has been worked out.
    void hear(const mark::Fix& fix, double heardAt);
    /// The receiver has heard the programme jump or go: sync is lost now, without coasting.
    void lose();

    /// Programme time is the mark's clock plus this.
    void setTimeOffset(double seconds) { _offset = seconds; }
    EventTable& events() { return _events; }

    /// Empties the table, and takes the next fix for the first.
    void reset();

private:
    enum class Sync { NOT_YET, HELD, LOST };

    void tick(double now);
    void loseSync();
    double time() const { return _now + _markAhead + _offset; }

    Raise _raise;
    EventTable _events;
    Sync _sync = Sync::NOT_YET;
    int _episode = 0;
    double _offset = 0;
    double _now = 0;
    /// The mark's clock less the caller's.
    double _markAhead = 0;
    double _confirmedAt = 0;
    double _reportedAt = 0;
    /// Programme time at the last tick; none when the next tick does not carry on from it.
    std::optional<double> _played;
};

}  // namespace platform
