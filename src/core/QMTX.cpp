#include "core/QMTX.h"

#include <algorithm>

#include "core/QMGlobals.h"

namespace qm {

QMTX::QMTX() : Singleton("Error: Use QMTX.inst instead of the new keyword.") {
    for (const pugi::xml_node element : QMGlobals::CONFIG_XML().child("episodes").children("episode")) {
        _episodes.emplace_back(element);
    }
    checkNextEpisode();
}

const EpisodeModel* QMTX::checkNextEpisode() {
    const WallTime now = device().wallClock();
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

}  // namespace qm
