#pragma once

#include <deque>

#include "platform/runtime/Object.h"

namespace platform {

/// Watches a number from frame to frame and tells how fast it is changing.
class VelocityTracker : public Object {
public:
    void track(std::function<double()> value);
    void stop();

    /// Units a second over the last tenth of a second; 0 while nothing is tracked.
    double velocity() const;

private:
    struct Sample {
        Seconds time;
        double value;
    };

    void sample();

    std::function<double()> _value;
    std::deque<Sample> _samples;
    Handle _frames;
};

}  // namespace platform
