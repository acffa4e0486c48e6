#pragma once

#include <vector>

#include "data/EpisodeModel.h"
#include "platform/runtime/Run.h"

namespace qm {

class AbstractPopup;

/// The broadcast schedule, as the configuration in force at its first use gives it. Its episodes last for the run.
class QMTX : public Object, public Singleton<QMTX> {
public:
    QMTX();

    /// The earliest transmission still to come (of equals, the first listed), or null.
    const EpisodeModel* checkNextEpisode();
    const EpisodeModel* nextEpisode() { return checkNextEpisode(); }

    /// Every transmission still to come, in the configuration's order.
    std::vector<EpisodeModel> getNextEpisodes() const;

    /// The first one listed with that id, or null.
    const EpisodeModel* getEpisode(int id) const;

    /// Offers the schedule notice. Null when the manager refuses it, and on every call after the first.
    Ref<AbstractPopup> show();

private:
    Ref<AbstractPopup> showSeasonOpener(const EpisodeModel& opener) const;

    bool _hasShowed = false;
    std::vector<EpisodeModel> _episodes;
    const EpisodeModel* _nextEpisode = nullptr;
};

}  // namespace qm
