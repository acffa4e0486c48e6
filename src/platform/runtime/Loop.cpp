/*
 * Keeps two lists of waiting tasks, one due by time and one by frame number, and works them off
 * once a frame. `beginFrame` has to come before `runFrame`, as it sets the time and the frame
 * number that due tasks are measured against. Those that are due are picked into a list of their
 * own before their handlers run, so a handler may add or cancel tasks without disturbing the pass.
 */
#include "platform/runtime/Loop.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Application.h"

namespace platform {
namespace {

/// Drops the tasks that have ended and returns those of the others that `isDue`.
template <class T, class Predicate>
std::vector<Ref<T>> collectDue(std::vector<Ref<T>>& tasks, Predicate isDue) {
    std::vector<Ref<T>> due;
    // What an ended task holds may add tasks as it is destroyed, so the old list outlives the sorting.
    const std::vector<Ref<T>> before = std::exchange(tasks, {});
    tasks.reserve(before.size());
    for (const auto& task : before) {
        if (task->isActive()) {
            tasks.push_back(task);
            if (isDue(*task)) {
                due.push_back(task);
            }
        }
    }
    return due;
}

}  // namespace

struct Loop::Timer : Task {
    using Task::Task;

    Seconds due{};
    Seconds period{};
    Repeat repeat = Repeat::no;
    std::function<void()> action;
};

struct Loop::FrameCall : Task {
    using Task::Task;

    std::int64_t due = 0;
    Repeat repeat = Repeat::no;
    std::function<void(Seconds)> action;
};

Handle Loop::addTimer(Lifetime owner, Seconds delay, Repeat repeat, std::function<void()> action) {
    const auto& timer = _timers.emplace_back(std::make_shared<Timer>(std::move(owner)));
    // A NaN would spoil the comparisons of due times, the sorting in `runTimers` among them.
    timer->period = std::isnan(delay.count()) ? Seconds{0} : delay;
    timer->due = _now + timer->period;
    timer->repeat = repeat;
    timer->action = std::move(action);
    return Handle(timer);
}

Handle Loop::addFrameCall(Lifetime owner, int frames, Repeat repeat, std::function<void(Seconds)> action) {
    const auto& call = _frameCalls.emplace_back(std::make_shared<FrameCall>(std::move(owner)));
    // At least one frame ahead: asked for in frame 10, both 0 and 1 mean frame 11.
    call->due = _frame + std::max(frames, 1);
    call->repeat = repeat;
    call->action = std::move(action);
    return Handle(call);
}

void Loop::beginFrame(Seconds now) {
    _frameTime = now - _now;
    _now = now;
    ++_frame;
}

void Loop::runFrame() {
    for (const auto& posted : _inbox->take()) {
        protect(posted);
    }
    runTimers();
    runFrameCalls();
}

void Loop::runTimers() {
    auto due = collectDue(_timers, [this](const Timer& timer) { return hasCome(timer.due, _now); });
    // Stable, so that timers due at the same moment run in the order in which they were added.
    std::ranges::stable_sort(due, {}, [](const auto& timer) { return timer->due; });
    for (const auto& timer : due) {
        // An earlier handler of this pass may have cancelled it or disposed its owner.
        if (!timer->isActive()) {
            continue;
        }
        // Ended before its action runs; the next `collectDue` drops it from the list.
        if (timer->repeat == Repeat::no) {
            timer->end();
        }
        // After a stall a repeating timer goes on from now instead of firing in a burst.
        const Seconds next = timer->due + timer->period;
        // With a period of 1 s, a timer due at 5 and run at 5.02 is next due at 6 and keeps its
        // beat; run at 8.5, it is next due at 9.5.
        timer->due = next > _now ? next : _now + timer->period;
        protect([&] { timer->owner().run(timer->action); });
    }
}

void Loop::runFrameCalls() {
    for (const auto& call : collectDue(_frameCalls, [this](const FrameCall& each) { return each.due <= _frame; })) {
        if (!call->isActive()) {
            continue;
        }
        // `due` is not moved on, so a repeating call runs on every frame from its first.
        if (call->repeat == Repeat::no) {
            call->end();
        }
        protect([&] { call->owner().run([&] { call->action(_frameTime); }); });
    }
}

void Loop::protect(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        application().reportUncaught(error);
    }
}

}  // namespace platform
