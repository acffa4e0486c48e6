/*
 * Reads the configuration's episodes into a list once, then compares their transmission times with
 * the device's clock. The cached next episode points into that list, so the list must not grow or
 * be reordered after the constructor has filled it. The notice that is shown depends on this
 * cached episode: none, one that opens a season, or an ordinary one.
 */
#include "core/QMTX.h"

#include <algorithm>

#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "display/popups/ScheduleNotices.h"
#include "platform/runtime/LocalTime.h"

namespace qm {

QMTX::QMTX() : Singleton("Error: Use QMTX.inst instead of the new keyword.") {
    for (const pugi::xml_node element : QMGlobals::CONFIG_XML().child("episodes").children("episode")) {
        _episodes.emplace_back(element);
    }
    checkNextEpisode();
}

const EpisodeModel* QMTX::checkNextEpisode() {
    const WallTime now = device().wallClock();
    // The cached episode stays the answer until its transmission time comes; only then is the list
    // searched again.
    if (_nextEpisode != nullptr && _nextEpisode->tx() > now) {
        return _nextEpisode;
    }
    _nextEpisode = nullptr;
    for (const EpisodeModel& episode : _episodes) {
        if (episode.tx() > now && (_nextEpisode == nullptr || episode.tx() < _nextEpisode->tx())) {
            _nextEpisode = &episode;
        }
    }
    return _nextEpisode;
}

std::vector<EpisodeModel> QMTX::getNextEpisodes() const {
    const WallTime now = device().wallClock();
    std::vector<EpisodeModel> future = _episodes;
    std::erase_if(future, [now](const EpisodeModel& episode) { return episode.tx() <= now; });
    return future;
}

const EpisodeModel* QMTX::getEpisode(int id) const {
    const auto found = std::ranges::find(_episodes, id, &EpisodeModel::id);
    return found == _episodes.end() ? nullptr : &*found;
}

Ref<AbstractPopup> QMTX::show() {
    // The flag is set before any popup is requested, so a request that the manager refuses uses up
    // the one offer too.
    if (std::exchange(_hasShowed, true)) {
        return nullptr;
    }
    if (_nextEpisode == nullptr) {
        return QMScreenManager::inst().showPopup<PopupNotificationOffAir>();
    }
    if (_nextEpisode->episode() == 1 || _nextEpisode->firstEpisode()) {
        return showSeasonOpener(*_nextEpisode);
    }
    return QMScreenManager::inst().showPopup<PopupNotificationNextEpisode>();
}

Ref<AbstractPopup> QMTX::showSeasonOpener(const EpisodeModel& opener) const {
    const WallTime now = device().wallClock();
    // Adding twelve hours before the floor rounds to the nearest day: 11 hours give 0, 13 hours
    // give 1, and 6 days 13 hours give 7.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::abs(opener.tx() - now) + 12h).count();
    QMLogger::log(this, "DAYS UNTIL EPISODE:", days);

    auto& manager = QMScreenManager::inst();
    // Under twelve hours can still cross midnight. At 22:00 on Sunday, an opener at 08:00 on
    // Monday gives 0 days but another weekday, so it gets the this-week notice.
    if (days < 1 && toLocalTime(now).weekday == opener.day()) {
        return manager.showPopup<PopupNotificationStartsToday>();
    }
    return days < 7 ? manager.showPopup<PopupNotificationStartsThisWeek>()
                    : manager.showPopup<PopupNotificationPreSeason>();
}

}  // namespace qm
