#pragma once

#include <filesystem>
#include <optional>
#include <pugixml.hpp>

#include "core/Prelude.h"
#include "platform/runtime/Run.h"

namespace qm {

class AbstractPopup;
class AbstractScreen;

/// Turns what the watermark detector hears into the play-along: it loads the episode that is found, gives the
/// detector its timed events, and passes each one that starts to the game screen.
class QMWatermarkController : public Object, public Singleton<QMWatermarkController> {
public:
    /// Seconds from the watermark's clock to programme time, unless the episode gives its own.
    static constexpr double TIME_OFFSET = -120;
    /// How long sync stays lost before the sync-dropped popup comes.
    static constexpr Seconds LOST_SYNC_GRACE{10};

    QMWatermarkController();

    /// Starts the detector for the rest of the run. In the two names, "{x}" stands for the episode's id.
    void init(std::filesystem::path episodePath, std::string_view episodeFileName, std::string_view episodeFolderName);

    /// Episodes load only between these two; one that is found at another time waits for the next `start`.
    void start();
    void stop() { _isRunning = false; }

    /// True from the user's request for the missing episodes until an update has completed.
    void setDownloadOutstanding(bool outstanding) { _downloadOutstanding = outstanding; }

    bool microphoneError() const { return _microphoneError; }
    bool detectorStartError() const { return _detectorStartError; }

    /// The episode whose load began last; empty before the first.
    static const std::string& episodeID() { return inst()._episodeID; }

private:
    void listenToHub();
    void onContentFound(double contentID);
    void onEventStarted(const std::string& id, const std::string& type, double time);
    void onTimeShifted(double jump);
    void onLostSync();
    void onResync(double time);

    std::filesystem::path eventsFile(std::string_view id) const;
    void loadEpisode(double contentID);
    void onEpisodeFailed(double contentID);
    void takeUpMissingEpisode();
    void showEpisodeMissing();
    void loadEpisodeXML();
    double timeOffset(pugi::xml_node events) const;
    void loadGameScreen();

    std::filesystem::path _episodePath;
    std::string _episodeFileName;
    std::string _episodeFolderName;
    std::string _episodeID;
    bool _isRunning = false;
    bool _syncLost = false;
    bool _downloadOutstanding = false;
    /// The last request for the game screen gave the missing-content notice instead.
    bool _gameContentMissing = false;
    bool _microphoneError = false;
    bool _detectorStartError = false;
    /// Found while not running.
    std::optional<double> _contentID;
    /// Found last, but its files were not there.
    std::optional<double> _missingContentID;
    std::weak_ptr<AbstractScreen> _gameScreen;
    std::weak_ptr<AbstractPopup> _lostSyncPopup;
    Handle _lostSyncWait;
    /// The step that the episode's load is waiting for.
    Handle _loadStep;
    Handle _loadFailure;
};

}  // namespace qm
