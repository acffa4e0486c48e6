/*
 * Reads a supplied getter once a frame into a short queue, and divides the change since the oldest
 * sample by the time passed.
 */
#include "platform/scene/VelocityTracker.h"

#include "platform/runtime/Run.h"

namespace platform {

void VelocityTracker::track(std::function<double()> value) {
    stop();
    _value = std::move(value);
    _frames = everyFrame([this](Seconds) { sample(); });
    sample();
}

void VelocityTracker::stop() {
    _frames.cancel();
    _samples.clear();
}

double VelocityTracker::velocity() const {
    // A zero time span would divide by zero.
    if (_samples.empty() || _samples.front().time == loop().now()) {
        return 0;
    }
    return (_value() - _samples.front().value) / (loop().now() - _samples.front().time).count();
}

void VelocityTracker::sample() {
    constexpr Seconds WINDOW = 0.1s;
    _samples.push_back({loop().now(), _value()});
    // The sample just pushed has not expired, so the queue never empties here.
    while (hasCome(_samples.front().time + WINDOW, loop().now())) {
        _samples.pop_front();
    }
}

}  // namespace platform
