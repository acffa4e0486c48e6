#pragma once

#include "assets/AssetLoader2.h"
#include "assets/ConfigDocument.h"
#include "assets/NetworkWatch.h"
#include "platform/runtime/Run.h"

namespace qm {

class AbstractPopup;

/// Checks the remote configuration once in a run, offers the one update notice that is due, and runs content updates
/// on the updating screen. Sends `QMEvent::ASSETS_INIT_COMPLETE` when the check has ended, well or badly.
class AssetUpdater : public EventDispatcher, public Singleton<AssetUpdater> {
public:
    AssetUpdater();

    /// Puts a configuration in force, unless one is, and starts the remote check.
    void init(std::string_view appDefaultFilePath, std::string_view appRoute, std::string checkURL);
    void loadRemoteXML();
    bool ready() const { return _ready; }

    /// Opens the most pressing notice. Only the first call of a run can, also when the check has not ended by then.
    Ref<AbstractPopup> show();

    /// Updates both packs, when newer content was found or `force` is set. All three are refused during an update.
    void update(bool force = false);
    void forceEpisodesUpdate();
    void forceGlobalUpdate();
    bool isUpdating() const { return _completedJobs < _jobs.size(); }

    /// After an update whose roll-back failed, until the content is whole again: by a later start, by an update that
    /// finishes the roll-back first, or, when it has to be given up, by one that lays both packs anew. Such content
    /// counts as missing.
    bool isContentMixed() const { return _contentMixed; }

    /// From 0 to 1. It falls back when a download is tried again, and is 0 after a failure.
    double progress() const { return meanProgress(_jobs); }

private:
    /// What an accepted remote document means for this device.
    struct Findings {
        std::optional<WallTime> remoteDate;
        bool forceUpdate = false;
        bool forceClose = false;
        bool appUpdate = false;
        bool updateEpisodes = false;
        bool lowDisk = false;
    };

    struct Packs {
        bool episodes = false;
        bool global = false;
    };

    void accept(const ConfigDocument& remote);
    void start(Packs packs);
    /// What is left to lay for mixed content: none after the roll-back has been finished, else both packs.
    Packs settleMixedContent(Packs asked);
    void startJobs(Packs packs);
    void jobCompleted();
    void jobFailed();
    void networkLost();
    void showHome();

    std::string _checkUrl;
    Findings _findings;
    NetworkWatch _watch{[this] { networkLost(); }};
    ContentJobs _jobs;
    std::size_t _completedJobs = 0;
    /// The date of the episodes being installed; none when the update leaves the stored date alone.
    std::optional<WallTime> _incomingDate;
    bool _contentMixed = false;
    /// The failed roll-back was given up, so only both packs laid whole make the content whole.
    bool _mixGivenUp = false;
    bool _shown = false;
    bool _ready = false;
};

}  // namespace qm
