#pragma once

#include "platform/desktop/NotificationDisplay.h"
#include "platform/desktop/SystemdTimer.h"
#include "platform/runtime/Worker.h"

namespace platform {

/// Local notifications on a desktop. They wait in "reminders/" of the documents folder. The app shows those that
/// fall due while it runs; where a systemd user manager runs, a timer shows them with the app closed too. Where
/// "reminders/" is a link out of the documents folder, nothing is kept.
class DesktopNotifications : public LocalNotifications {
public:
    explicit DesktopNotifications(SystemdTimer::Setup systemd = SystemdTimer::Setup::standard());

    /// Waits until the queue and the timer hold all that was asked.
    ~DesktopNotifications() override;

    void registerForDelivery() override;
    void schedule(const Notification& notification) override;
    void cancelAll() override;

private:
    /// What one visit to the queue and the daemon found.
    struct Round {
        std::vector<Notification> displayed;
        std::vector<Notification> selected;
        WallTime nextVisit;
        std::error_code error;
    };

    void changeQueue(std::function<std::error_code()> change);
    void updateTimer();
    void tick();
    Round visit(WallTime now);
    void announce(const Round& round);
    void report(std::error_code error);

    NotificationQueue _queue;
    SystemdTimer _timer;
    /// Used by the worker alone.
    NotificationDisplay _display{NotificationDisplay::Clicks::reported};
    WallTime _nextVisit = WallTime::min();
    Handle _ticks;
    Handle _visit;
    Handle _timerUpdate;
    Worker _worker;
};

}  // namespace platform
