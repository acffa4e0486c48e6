/*
 * Keeps the device's reminders in line with a saved on/off switch. init() opens the notification
 * service and reads the switch, enable() replaces what is scheduled with one reminder per coming
 * episode, and stop() cancels them. Without a service, enable() does nothing and
 * scheduleReminder() is never reached, so that method can use the service unchecked.
 */
#include "core/QMNotifications.h"

#include <nlohmann/json.hpp>

#include "core/QMData.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMTX.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

constexpr std::chrono::seconds LEAD_TIME = 30min;

struct LoggedEvent {
    std::string_view type;
    std::string_view tag;
};

constexpr LoggedEvent LOGGED_EVENTS[] = {
    {LocalNotifications::DISPLAYED, "NOTIFICATION DISPLAYED:"},
    {LocalNotifications::SELECTED, "NOTIFICATION SELECTED:"},
    {LocalNotifications::ARRIVED, "NOTIFICATION:"},
};

}  // namespace

QMNotifications::QMNotifications() : Singleton("Error: Use QMNotifications.inst instead of the new keyword.") {}

void QMNotifications::init() {
    // An open service makes a second call harmless. After a failure or on a device without the
    // service it is still null, so a later call tries again.
    if (_service) {
        return;
    }
    try {
        setUp();
    } catch (const std::exception& error) {
        // Setting up may fail after the service was opened. Dropping it makes the other methods
        // treat the device as one without notifications, and _enabled has not been changed, as
        // setUp() assigns it last.
        _service.reset();
        QMLogger::log(this, "UNABLE TO VERIFY NOTIFICATION:", jsonText({{"message", error.what()}}));
    }
}

void QMNotifications::setUp() {
    _service = device().openNotifications();
    if (!_service) {
        return;
    }
    for (const LoggedEvent& logged : LOGGED_EVENTS) {
        // The tag is copied into the handler because the loop variable is gone by the time an
        // event arrives; the text it views is a literal and stays.
        listen(*_service, logged.type, [this, tag = logged.tag](const Event& event) {
            if (const auto* notification = event.data<Notification>()) {
                QMLogger::log(this, tag, notification->id, "-", onOneLine(notification->body));
            }
        });
    }
    _service->registerForDelivery();
    QMLogger::log(this, "NOTIFICATIONS SUPPORTED");
    _enabled = QMData::inst().getNotificationState();
}

void QMNotifications::enable() {
    QMLogger::log(this, "ENABLE NOTIFICATIONS:", _service != nullptr, _enabled);
    if (!_service || _enabled) {
        return;
    }
    // Clearing first keeps reminders left by earlier runs from standing beside the new ones.
    _service->cancelAll();
    _enabled = true;
    QMData::inst().saveNotificationState(true);
    for (const EpisodeModel& episode : QMTX::inst().getNextEpisodes()) {
        scheduleReminder(episode);
    }
}

void QMNotifications::stop() {
    QMLogger::log(this, "STOP NOTIFICATIONS");
    if (_service) {
        _service->cancelAll();
    }
    _enabled = false;
    // The choice is saved even when there is no service to cancel anything with.
    QMData::inst().saveNotificationState(false);
}

void QMNotifications::scheduleReminder(const EpisodeModel& episode) {
    // An episode 45 minutes away gets a reminder in 15 minutes, one exactly 30 minutes away gets a
    // delay of 0, and one 20 minutes away comes to -10 minutes and is skipped.
    const std::chrono::seconds delay = episode.delay() - LEAD_TIME;
    if (delay < 0s) {
        return;
    }
    // COPY() throws while no configuration document is in force, so reminders can be scheduled
    // only after one has been set.
    const pugi::xml_node copy = QMGlobals::COPY().child("notification");
    _service->schedule({.id = episode.id(),
                        .tickerText = copy.child_value("title"),
                        .title = copy.child_value("title"),
                        .body = copy.child_value("subTitle"),
                        .delay = delay});
    QMLogger::log(this, "CREATE NOTIFICATION:", episode.id(), "DELAY:", delay.count());
}

}  // namespace qm
