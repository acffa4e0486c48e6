#pragma once

#include <vector>

#include "platform/runtime/Object.h"

namespace platform {

/// Steps at fixed times of a cycle that repeats without end. A step usually starts a tween. Keep the timeline as a
/// member of the object that its steps work on.
class Timeline : public Object {
public:
    explicit Timeline(Seconds length) : _length(length) {}

    Timeline& at(Seconds time, std::function<void()> action);

    /// Plays from the start.
    void play();
    void stop() { _frames.cancel(); }

private:
    struct Step {
        Seconds time;
        std::function<void()> action;
    };

    void runDueSteps();

    Seconds _length;
    std::vector<Step> _steps;
    Seconds _cycleStart{0};
    std::size_t _next = 0;
    Handle _frames;
};

}  // namespace platform
