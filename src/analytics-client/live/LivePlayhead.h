#pragma once

#include "analytics-client/Types.h"

namespace vantra {

/// A stopwatch on the wall clock.
class LivePlayhead {
public:
    static Milliseconds getCurrentTime();

    /// Resumes from the time accumulated so far.
    void start();
    void stop();
    /// Stops, at 0.
    void reset() { *this = {}; }

    Milliseconds getPosition() const;

private:
    /// None while stopped.
    std::optional<Milliseconds> _startTime;
    Milliseconds _position{0};
};

}  // namespace vantra
