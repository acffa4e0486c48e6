/*
 * Measures time as an accumulated part plus the wall-clock time since the last start: 500 ms kept,
 * started at 1000 and read at 3000, gives 2500.
 */
#include "analytics-client/live/LivePlayhead.h"

#include "platform/runtime/Run.h"

namespace vantra {

Milliseconds LivePlayhead::getCurrentTime() {
    return platform::device().wallClock().time_since_epoch();
}

void LivePlayhead::start() {
    if (!_startTime) {
        _startTime = getCurrentTime();
    }
}

void LivePlayhead::stop() {
    // Must precede the reset, which would drop the time of the current run.
    _position = getPosition();
    _startTime.reset();
}

Milliseconds LivePlayhead::getPosition() const {
    return _startTime ? _position + (getCurrentTime() - *_startTime) : _position;
}

}  // namespace vantra
