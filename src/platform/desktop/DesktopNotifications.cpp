#include "platform/desktop/DesktopNotifications.h"

#include "platform/runtime/Run.h"
#include "platform/runtime/Trace.h"

namespace platform {
namespace {

/// How long a notification that no daemon took waits for its next try.
constexpr auto RETRY_DELAY = 30s;

}  // namespace

DesktopNotifications::DesktopNotifications(SystemdTimer::Setup systemd)
    : _queue(std::filesystem::weakly_canonical(std::filesystem::absolute(documentsFolder() / "reminders"))),
      _timer(std::move(systemd), _queue) {}

DesktopNotifications::~DesktopNotifications() {
    _worker.finish();
    if (_timerUpdate.isActive()) {
        _timer.update();
    }
}

void DesktopNotifications::registerForDelivery() {
    // The wall clock is watched, because a timer of the loop stands still while the machine sleeps.
    _ticks = every(1s, [this] { tick(); });
}

void DesktopNotifications::schedule(const Notification& notification) {
    const auto due = std::chrono::ceil<std::chrono::seconds>(device().wallClock()) + notification.delay;
    changeQueue([this, notification, due] { return _queue.add({notification, due}); });
}

void DesktopNotifications::cancelAll() {
    changeQueue([this] { return _queue.clear(); });
}

void DesktopNotifications::changeQueue(std::function<std::error_code()> change) {
    _worker.run(*this, std::move(change), [this](std::error_code error) {
        _nextVisit = WallTime::min();
        report(error);
    });
    // The manager is told once for all the changes of a frame.
    _timerUpdate = afterFrames(1, [this] { updateTimer(); });
}

void DesktopNotifications::updateTimer() {
    _worker.run(
        *this, [this] { return _timer.update(); },
        [this](SystemdTimer::Outcome outcome) {
            if (outcome == SystemdTimer::Outcome::noManager) {
                trace(this, "NO USER MANAGER: reminders arrive only while the app runs");
            } else if (outcome == SystemdTimer::Outcome::failed) {
                trace(this, "UNABLE TO UPDATE THE SYSTEMD TIMER");
            }
        });
}

void DesktopNotifications::tick() {
    const WallTime now = device().wallClock();
    if (now >= _nextVisit && !_visit.isActive()) {
        _visit = _worker.run(
            *this, [this, now] { return visit(now); }, [this](const Round& round) { announce(round); });
    }
}

DesktopNotifications::Round DesktopNotifications::visit(WallTime now) {
    Round round;
    round.error = _queue.deliver(now, [&](const Notification& notification) {
        const bool shown = _display.show(notification);
        if (shown) {
            round.displayed.push_back(notification);
        }
        return shown;
    });
    round.selected = _display.takeSelected();

    round.nextVisit = _display.hasOpen() ? now : WallTime::max();
    for (const PendingNotification& entry : _queue.pending()) {
        round.nextVisit = std::min<WallTime>(round.nextVisit, entry.due > now ? entry.due : now + RETRY_DELAY);
    }
    if (round.error) {
        // What was shown may still stand in the queue, and must not come again and again.
        round.nextVisit = now + NotificationQueue::STALE_AFTER;
    }
    return round;
}

void DesktopNotifications::announce(const Round& round) {
    _nextVisit = round.nextVisit;
    report(round.error);
    for (const Notification& notification : round.displayed) {
        dispatch(ARRIVED, notification);
        dispatch(DISPLAYED, notification);
    }
    for (const Notification& notification : round.selected) {
        dispatch(SELECTED, notification);
    }
}

void DesktopNotifications::report(std::error_code error) {
    if (error) {
        trace(this, "UNABLE TO WRITE:", _queue.folder(), error.message());
    }
}

}  // namespace platform
