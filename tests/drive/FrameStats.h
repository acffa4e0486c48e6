#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Time.h"

namespace drive {

/// What some frames have cost.
class FrameStats {
public:
    /// The CPU time that the calling thread has used.
    static platform::Seconds threadTime();

    void addFrame(platform::Seconds logicTime) { _logicMs.push_back(milliseconds(logicTime)); }
    void addDraw(platform::Seconds time, int drawCalls);

    /// One line of JSON, which also tells of the run's objects and memory now.
    std::string report() const;

private:
    static float milliseconds(platform::Seconds time) { return static_cast<float>(time.count() * 1000); }

    std::vector<float> _logicMs;
    std::vector<float> _drawMs;
    int _drawCallsMax = 0;
};

}  // namespace drive
