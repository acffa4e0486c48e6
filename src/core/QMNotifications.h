#pragma once

#include "core/Prelude.h"
#include "platform/runtime/LocalNotifications.h"
#include "platform/runtime/Run.h"

namespace qm {

class EpisodeModel;

/// While reminders are on, the device holds one notification for each transmission to come, due half an hour before.
class QMNotifications : public Object, public Singleton<QMNotifications> {
public:
    QMNotifications();

    /// Reads the user's switch. What earlier runs have left with the device stays as it is.
    void init();

    /// Does nothing while reminders are on already, or on a device that has none.
    void enable();
    void stop();

    bool isEnabled() const { return _enabled; }

private:
    void setUp();
    void scheduleReminder(const EpisodeModel& episode);

    /// Null until it has been set up.
    Ref<LocalNotifications> _service;
    bool _enabled = false;
};

}  // namespace qm
