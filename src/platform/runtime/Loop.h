#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Activity.h"
#include "platform/runtime/Object.h"

namespace platform {

/// The app's one thread of control. A frame runs what other threads have posted, then the timers that are due,
/// then the calls that count frames. Objects reach it through `after`, `every` and their relatives.
class Loop {
public:
    enum class Repeat { no, yes };

    /// The time of the current frame, counted from the start of the run.
    Seconds now() const { return _now; }

    Handle addTimer(Lifetime owner, Seconds delay, Repeat repeat, std::function<void()> action);
    Handle addFrameCall(Lifetime owner, int frames, Repeat repeat, std::function<void(Seconds)> action);

    /// Moves the clock to the next frame's time.
    void beginFrame(Seconds now);
    void runFrame();

    Inbox& inbox() { return *_inbox; }

    /// Runs one handler. An exception that escapes from it is reported, and the app lives on.
    static void protect(const std::function<void()>& handler);

private:
    struct Timer;
    struct FrameCall;

    void runTimers();
    void runFrameCalls();

    std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
    std::vector<Ref<Timer>> _timers;
    std::vector<Ref<FrameCall>> _frameCalls;
    Seconds _now{0};
    Seconds _frameTime{0};
    std::int64_t _frame = 0;
};

}  // namespace platform
