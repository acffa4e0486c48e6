/*
 * Runs timed steps in order, looking at each frame for those that are due, and begins the cycle
 * again after the last.
 */
#include "platform/scene/Timeline.h"

#include <algorithm>

#include "platform/runtime/Run.h"

namespace platform {

Timeline& Timeline::at(Seconds time, std::function<void()> action) {
    // Steps of equal time run in the order they were added.
    _steps.insert(std::ranges::upper_bound(_steps, time, {}, &Step::time), {time, std::move(action)});
    return *this;
}

void Timeline::play() {
    _cycleStart = loop().now();
    _next = 0;
    _frames = everyFrame([this](Seconds) { runDueSteps(); });
    runDueSteps();
}

void Timeline::runDueSteps() {
    while (_frames.isActive() && !_steps.empty() && hasCome(_cycleStart + _steps[_next].time, loop().now())) {
        const Step& step = _steps[_next];
        // The position moves on before the action runs, so an action may call `play` or `stop`.
        // Adding the length, not taking the present time, keeps late frames from shifting the
        // cycle.
        if (++_next == _steps.size()) {
            _next = 0;
            _cycleStart += _length;
        }
        step.action();
    }
}

}  // namespace platform
