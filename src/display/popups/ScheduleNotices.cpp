#include "display/popups/ScheduleNotices.h"

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMTX.h"
#include "data/Winnings.h"
#include "display/components/ReminderControls.h"
#include "functions/zeroPad.h"
#include "platform/runtime/LocalTime.h"
#include "platform/runtime/Text.h"
#include "utils/QWDateFormatter.h"

namespace qm {
namespace {

constexpr int SPHERES_PER_EPISODE = 7;

std::string timeText(const EpisodeModel& episode) {
    const LocalTime tx = toLocalTime(episode.tx());
    return zeroPad(tx.hour, 2) + ":" + zeroPad(tx.minute, 2);
}

std::string dayText(const EpisodeModel& episode) {
    const LocalTime tx = toLocalTime(episode.tx());
    const LocalTime now = toLocalTime(device().wallClock());
    const bool isToday = tx.year == now.year && tx.month == now.month && tx.day == now.day;
    return isToday ? "Today" : QWDateFormatter::dayNamesLong().at(static_cast<std::size_t>(tx.weekday));
}

}  // namespace

ScheduleNotice::ScheduleNotice(const char* copyName, PopupFlags flags)
    : AbstractPopup(TYPE_NOTIFICATION, flags), _copyName(copyName) {}

void ScheduleNotice::setCopy() {
    useCopy(QMGlobals::COPY().child("globalAlert").child(_copyName));
}

void ScheduleNotice::addChildren() {
    AbstractPopup::addChildren();
    if (_bottomContent) {
        addChild(_bottomContent);
    }
}

void ScheduleNotice::setBottomContent(Ref<DisplayObject> content) {
    _bottomContent = std::move(content);
    // Where the panel has room to spare even at its shortest, the content sits in the middle of that room.
    const double room = _topPanel->y() + _smallPanel->height() + 15 - messageBottom();
    _bottomContent->setY(messageBottom() + std::max((room - _bottomContent->height()) / 2, 14.0));
    setBtmPanelPosition(_bottomContent->bounds().bottom());
}

void ReminderNotice::setCopy() {
    ScheduleNotice::setCopy();
    const EpisodeModel* next = QMTX::inst().checkNextEpisode();
    if (next == nullptr) {
        return;
    }
    for (std::string* text : {&_titleCopy, &_subTitleCopy, &_messageCopy}) {
        *text = replaceFirst(*text, "[day]", dayText(*next));
        *text = replaceFirst(*text, "[time]", timeText(*next));
    }
}

void ReminderNotice::createBottomContent() {
    setBottomContent(make<ReminderControls>());
}

void PopupNotificationNextEpisode::setCopy() {
    ReminderNotice::setCopy();
    if (const EpisodeModel* next = QMTX::inst().checkNextEpisode()) {
        QMLogger::log(this, "EPISODE:", next->id(), "TIME:", timeText(*next));
    }
}

PopupNotificationNextTime::PopupNotificationNextTime(int season)
    : ScheduleNotice("nextTime", {.needsKnockout = false}), _season(season) {}

void PopupNotificationNextTime::setCopy() {
    const Winnings winnings = Winnings::read();
    int episodes = 0;
    std::int64_t collected = 0;
    for (const pugi::xml_node episode : QMGlobals::CONFIG_XML().child("episodes").children("episode")) {
        if (const pugi::xml_attribute season = episode.attribute("season"); season && season.as_int() == _season) {
            ++episodes;
            collected += winnings.yearSpheres(episode.attribute("id").as_int(-1));
        }
    }
    const int total = episodes * SPHERES_PER_EPISODE;
    QMLogger::log(this, "SEASON:", _season);
    QMLogger::log(this, "TOTAL EPISODES:", episodes);
    QMLogger::log(this, "MAX YEAR SPHERS:", total);
    QMLogger::log(this, "COLLECTED YS:", collected);

    ScheduleNotice::setCopy();
    _messageCopy.clear();
    _subTitleCopy = replaceFirst(_subTitleCopy, "[collected]", std::to_string(collected));
    _subTitleCopy = replaceFirst(_subTitleCopy, "[total]", std::to_string(total));
}

void PopupNotificationNextTime::createBottomContent() {
    setBottomContent(QMTX::inst().nextEpisode() != nullptr ? make<ReminderControls>() : makeWatchAgainPanel());
}

Ref<Sprite> PopupNotificationNextTime::makeWatchAgainPanel() const {
    auto panel = make<Sprite>();
    for (const char* name : {"alert_watch_and_play_again_txt", "alert_vodlark_logo"}) {
        const auto picture = makeImage(name);
        picture->alignPivot(HAlign::center, VAlign::top);
        picture->setY(panel->height());
        panel->addChild(picture);
    }
    return panel;
}

}  // namespace qm
