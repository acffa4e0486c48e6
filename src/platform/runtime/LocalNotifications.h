#pragma once

#include <string>

#include "platform/runtime/EventDispatcher.h"

namespace platform {

struct Notification {
    int id = 0;
    /// The one line of a status bar, on a device that has one.
    std::string tickerText;
    std::string title;
    std::string body;
    /// From the moment it is scheduled.
    std::chrono::seconds delay{0};
    /// The number on the app's icon, on a device that shows one.
    int count = 0;
    bool playSound = true;
};

/// Notifications that the device shows later, also in another run. The data of each event is the `Notification`.
class LocalNotifications : public EventDispatcher {
public:
    /// Its time has come while the app runs.
    static constexpr std::string_view ARRIVED = "notification";
    static constexpr std::string_view DISPLAYED = "notificationDisplayed";
    static constexpr std::string_view SELECTED = "notificationSelected";

    /// The events are sent from now on.
    virtual void registerForDelivery() = 0;

    virtual void schedule(const Notification& notification) = 0;

    /// Also those that earlier runs have left.
    virtual void cancelAll() = 0;
};

}  // namespace platform
