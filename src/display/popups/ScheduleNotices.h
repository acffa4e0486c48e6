#pragma once

#include "display/popups/AbstractPopup.h"

namespace qm {

/// A popup about the broadcast schedule, worded by a child of the copy's `globalAlert`.
class ScheduleNotice : public AbstractPopup {
protected:
    explicit ScheduleNotice(const char* copyName, PopupFlags flags = {.canOverride = false});

    void setCopy() override;
    void addChildren() override;

    /// Puts `content`, whose origin is the middle of its top edge, under the texts.
    void setBottomContent(Ref<DisplayObject> content);

private:
    const char* _copyName;
    Ref<DisplayObject> _bottomContent;
};

/// Tells the day and time of the next transmission, and offers reminders.
class ReminderNotice : public ScheduleNotice {
protected:
    using ScheduleNotice::ScheduleNotice;

    void setCopy() override;
    void createBottomContent() override;
};

class PopupNotificationStartsToday : public ReminderNotice {
public:
    PopupNotificationStartsToday() : ReminderNotice("startsToday") {}
};

class PopupNotificationStartsThisWeek : public ReminderNotice {
public:
    PopupNotificationStartsThisWeek() : ReminderNotice("startsThisWeek") {}
};

class PopupNotificationPreSeason : public ReminderNotice {
public:
    PopupNotificationPreSeason() : ReminderNotice("preSeason") {}
};

class PopupNotificationNextEpisode : public ReminderNotice {
public:
    PopupNotificationNextEpisode() : ReminderNotice("nextEpisode") {}

protected:
    void setCopy() override;
};

class PopupNotificationOffAir : public ScheduleNotice {
public:
    PopupNotificationOffAir() : ScheduleNotice("offAir") {}
};

/// Closes a played episode with the season's count of Year Spheres. It offers reminders, or the on-demand service
/// when no transmission is to come.
class PopupNotificationNextTime : public ScheduleNotice {
public:
    explicit PopupNotificationNextTime(int season = 3);

protected:
    void setCopy() override;
    void createBottomContent() override;

private:
    Ref<Sprite> makeWatchAgainPanel() const;

    int _season;
};

}  // namespace qm
