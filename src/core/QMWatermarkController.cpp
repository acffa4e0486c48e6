/*
 * Connects the watermark hub to the episode and the game screen. A found content id goes to
 * loadEpisode, which has QMEpisode load its assets; some frames later loadEpisodeXML fills the
 * hub's event table, and after some more the game screen is requested. From then on the hub's
 * started events set that screen's state. Loading is gated by the running flag: an id found while
 * stopped waits in one field, an id without usable files in another, and start takes up either.
 * init must come first, since it sets the paths and attaches the listeners.
 */
#include "core/QMWatermarkController.h"

#include <cmath>

#include "assets/AssetUpdater.h"
#include "core/QMAnalytics.h"
#include "core/QMEpisode.h"
#include "core/QMGlobals.h"
#include "core/QMLogger.h"
#include "core/QMScreenManager.h"
#include "display/popups/SyncErrorPopups.h"
#include "display/popups/UpdatePopups.h"
#include "display/screens/ScreenHome.h"
#include "display/screens/game/ScreenGame.h"
#include "framework/watermark/LumivaneWatermarkDelegate.h"
#include "framework/watermark/ProgrammeTime.h"
#include "framework/watermark/WatermarkManager.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Text.h"

namespace qm {
namespace {

using Hub = lv::WatermarkManager;

constexpr int PAYLOAD_BITS = 10;
constexpr int TIMESTAMP_BITS = 10;
constexpr int FRAMES_BETWEEN_STEPS = 10;

/// Not a number when the attribute is missing or holds no programme time.
double convertToSeconds(pugi::xml_attribute time) {
    return lv::parseProgrammeTime(time.value());
}

}  // namespace

QMWatermarkController::QMWatermarkController()
    : Singleton("Error: Use QMWatermarkController.inst instead of the new keyword.") {}

void QMWatermarkController::init(std::filesystem::path episodePath, std::string_view episodeFileName,
                                 std::string_view episodeFolderName) {
    _episodePath = std::move(episodePath);
    _episodeFileName = episodeFileName;
    _episodeFolderName = episodeFolderName;
    _detectorStartError = false;

    Hub& hub = Hub::instance();
    // Delegate, listeners and offset are in place before the hub starts, so that an event raised
    // during its start already finds its handler.
    hub.setDelegate(make<lv::LumivaneWatermarkDelegate>(PAYLOAD_BITS, TIMESTAMP_BITS));
    listenToHub();
    hub.setTimeOffset(TIME_OFFSET);
    try {
        hub.init();
    } catch (const std::exception& error) {
        QMLogger::log(this, "WM FAILED TO START:", error.what());
        // The exception ends here. Callers learn of the failure only through detectorStartError.
        _detectorStartError = true;
        return;
    }
    _isRunning = false;
}

void QMWatermarkController::start() {
    // Only the change from stopped to running takes up the waiting episode. A call while running
    // goes straight to the missing one, which matters because loadGameScreen calls this too.
    if (!std::exchange(_isRunning, true)) {
        QMLogger::log(this, "START SYNCING:", _contentID.value_or(-1));
        if (_contentID) {
            loadEpisode(*_contentID);
            // loadEpisode has just settled whether this episode is missing. Going on would raise
            // the notice a second time.
            return;
        }
    }
    takeUpMissingEpisode();
}

/// The detector does not report an episode twice, so this stands in for it: when the episode has been downloaded
/// since, or to offer a failed download again. That notice blocks the app, so it returns only while the show is heard.
void QMWatermarkController::takeUpMissingEpisode() {
    if (!_isRunning || !_missingContentID) {
        return;
    }
    // In the first case the load can go ahead. In the second, loadEpisode finds no file, records
    // the id as missing again and so repeats the notice.
    if (isFile(eventsFile(textForm(*_missingContentID))) || (_downloadOutstanding && !_syncLost)) {
        loadEpisode(*_missingContentID);
    }
}

void QMWatermarkController::listenToHub() {
    Hub& hub = Hub::instance();
    // The handlers dereference the event's data unchecked, so the type named in each must be the
    // one that the hub attaches to that event.
    listen(hub, Hub::CONTENT_FOUND, [this](Event& event) { onContentFound(*event.data<double>()); });
    listen(hub, Hub::TIME_SHIFTED, [this](Event& event) { onTimeShifted(*event.data<double>()); });
    listen(hub, Hub::LOST_SYNC, [this] { onLostSync(); });
    listen(hub, Hub::RE_SYNC, [this](Event& event) { onResync(*event.data<double>()); });
    listen(hub, Hub::EVENT_STARTED, [this](Event& event) {
        const auto& [time, id, type] = *event.data<Hub::TimedEvent>();
        onEventStarted(id, type, time);
    });
    listen(hub, Hub::EVENT_ENDED, [this](Event& event) {
        const auto& [time, id, type] = *event.data<Hub::TimedEvent>();
        QMLogger::log(this, "WM Event ended id:", id, " type:", type, "  heartbeat:", time);
    });
    listen(hub, Hub::MIC_PERMISION_DENIED, [this] {
        QMLogger::log(this, "WM MIC PERMISSION DENIED");
        _microphoneError = true;
    });
    listen(hub, Hub::CONFIDENCE_LEVEL_CHANGED, [this, &hub](Event& event) {
        if (hub.reportedFirstHeartbeat()) {
            QMLogger::log(this, "WM Confidence level changed:", *event.data<std::string>(),
                          "  last heartbeat:", hub.heartbeatTime());
        }
    });
    listen(hub, Hub::TIME_FIRST,
           [this](Event& event) { QMLogger::log(this, "WM first time reported:", *event.data<double>()); });
    listen(hub, Hub::FIRST_SYNC, [this] { QMLogger::log(this, "WM First sync"); });
    listen(hub, Hub::XML_LOADED, [this] { QMLogger::log(this, "WM XML loaded successfully"); });
}

void QMWatermarkController::onContentFound(double contentID) {
    QMLogger::log(this, "WM Content found:", contentID);
    _syncLost = false;
    QMLogger::log(this, "RESET EVENTS");
    // loadEpisodeXML only adds to the table. The previous episode's events must go here, even when
    // the new load is put off or finds no files; otherwise they would still start.
    Hub::instance().deleteAllEvents();
    loadEpisode(contentID);
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_AUDIO_SYNC, QMAnalytics::ACTION_TYPE_SYNC_SUCCESS,
                                  {{QMAnalytics::LABEL_EPISODE_ID, contentID}});
}

void QMWatermarkController::onEventStarted(const std::string& id, const std::string& type, double time) {
    QMLogger::log(this, "WM Event started id:", id, " type:", type, "  heartbeat:", time);
    if (type.empty()) {
        QMLogger::log(this, "IGNORING EVENT WITHOUT A TYPE:", id);
        return;
    }
    // Returns at once while the game screen is up. Otherwise the event itself asks for the screen,
    // and if none is held afterwards, the event is dropped.
    loadGameScreen();
    QMLogger::log(this, "PARSE EVENT ID:", id, "TYPE:", type, "HEARTBEAT:", time);
    if (const auto screen = _gameScreen.lock()) {
        screen->setState(type, id);
    }
}

void QMWatermarkController::onTimeShifted(double jump) {
    QMLogger::log(this, "WM timeshift detected, delta:", jump);
    // Unlike an event, a time shift never asks for a game screen; it only informs one that exists.
    if (const auto screen = _gameScreen.lock()) {
        screen->setState("timeshift");
    }
    QMAnalytics::inst().logAction(QMAnalytics::ACTION_DETECT, QMAnalytics::ACTION_TYPE_TIMESHIFT,
                                  {{QMAnalytics::LABEL_EPISODE_ID, QMEpisode::episodeID()}});
}

void QMWatermarkController::onLostSync() {
    QMLogger::log(this, "WM Lost sync");
    _syncLost = true;
    _lostSyncWait = after(LOST_SYNC_GRACE, [this] {
        // Tested when the wait ends, not when sync is lost, so an episode that completes within
        // the ten seconds raises no popup.
        if (QMEpisode::inst().isComplete()) {
            return;
        }
        if (const auto popup = QMScreenManager::inst().showPopup<PopupErrorSyncDropped>()) {
            _lostSyncPopup = popup;
        }
    });
}

void QMWatermarkController::onResync(double time) {
    QMLogger::log(this, "WM Resync, timestamp:", time);
    // Cancelling covers sync that returns within the grace period; withdrawing the popup covers
    // sync that returns later.
    _lostSyncWait.cancel();
    if (const auto popup = std::exchange(_lostSyncPopup, {}).lock()) {
        QMScreenManager::inst().withdrawPopup(*popup);
    }
    // Must be cleared before the delayed call, which tests it. If sync is lost again within that
    // second, the test sees that as well.
    _syncLost = false;
    after(1s, [this] { takeUpMissingEpisode(); });  // once that popup has gone
}

std::filesystem::path QMWatermarkController::eventsFile(std::string_view id) const {
    // With the folder name "ep{x}", the file name "data{x}.xml" and the id "12", this gives
    // ep12/data12.xml under the episode path. Only the first "{x}" in each name is replaced.
    return _episodePath / replaceFirst(_episodeFolderName, "{x}", id) / replaceFirst(_episodeFileName, "{x}", id);
}

// Ends in one of three ways: the id is put by until the next start, it is recorded as missing with
// a notice, or the asset load begins. Each later stage keeps its handle in _loadStep, so a new
// call stops the old load at whatever stage it has reached.
void QMWatermarkController::loadEpisode(double contentID) {
    QMLogger::log(this, "LOADING EPISODE:", contentID);
    // A load still under way would fill the table with the events of an episode that is no longer playing.
    _loadStep.cancel();
    _loadFailure.cancel();
    _missingContentID.reset();
    if (!_isRunning) {
        QMLogger::log(this, "PAUSING EPISODE LOAD:", contentID);
        // A later find overwrites an earlier one, so only the last episode found while stopped is
        // loaded.
        _contentID = contentID;
        return;
    }
    _contentID.reset();
    // Set before the files are checked, because showEpisodeMissing looks this id up.
    _episodeID = textForm(contentID);

    const std::filesystem::path file = eventsFile(_episodeID);
    // Content that the updater reports as mixed counts as not found, even if the events file is
    // there.
    const bool found = isFile(file) && !AssetUpdater::inst().isContentMixed();
    QMLogger::log(this, "LOADING EPISODE XML:", file);
    QMLogger::log(this, "EPISODE XML EXISTS:", found);
    if (!found) {
        _missingContentID = contentID;
        showEpisodeMissing();
        return;
    }
    QMEpisode& episode = QMEpisode::inst();
    // Both listeners are attached before loadAssets, so that an outcome reported during that call
    // is not missed.
    _loadFailure = listenOnce(episode, QMEpisode::FAILED, [this, contentID] { onEpisodeFailed(contentID); });
    _loadStep = listenOnce(episode, Event::COMPLETE,
                           [this] { _loadStep = afterFrames(FRAMES_BETWEEN_STEPS, [this] { loadEpisodeXML(); }); });
    episode.loadAssets(_episodeID);
}

void QMWatermarkController::onEpisodeFailed(double contentID) {
    // Tried again only after a stop and a start, which is to say after a download.
    _contentID = contentID;
    // Drops the wait for completion, so that a failed load cannot go on to open the game.
    _loadStep.cancel();
    // A screen requested while another is pending would be dropped, so the home screen waits its
    // turn, and the notice follows it.
    QMScreenManager::inst().whenNoScreenPending(*this, [this] {
        QMScreenManager::inst().showScreen<ScreenHome>();
        showEpisodeMissing();
    });
}

void QMWatermarkController::showEpisodeMissing() {
    // A listed episode merely lacks its files here, while an unlisted one is unavailable. The ids
    // are compared as text, so the configuration must write them just as textForm does.
    if (QMGlobals::CONFIG_XML().child("episodes").find_child_by_attribute("episode", "id", _episodeID.c_str())) {
        QMLogger::log(this, "EPISODES MISSING");
        QMScreenManager::inst().showPopup<PopupErrorEpisodesMissing>();
    } else {
        QMLogger::log(this, "EPISODE DOES NOT EXSIST");
        QMScreenManager::inst().showPopup<PopupErrorEpisodeUnavailable>();
    }
}

void QMWatermarkController::loadEpisodeXML() {
    // An episode that was loaded already is ready before the last screen has left, and the request for the game
    // screen would be dropped.
    if (QMScreenManager::inst().hasPendingScreen()) {
        // Looks again on each frame until the pending screen has gone. The handle lets a newer
        // load end this wait.
        _loadStep = afterFrames(1, [this] { loadEpisodeXML(); });
        return;
    }
    QMLogger::log(this, "LOAD EPISODE XML");
    const pugi::xml_node root = QMEpisode::inst().eventsXML();
    // Set for every episode, so that one without its own offset returns to the default instead of
    // keeping its predecessor's.
    Hub::instance().setTimeOffset(timeOffset(root));

    QMLogger::log(this, "LOAD EVENTS");
    for (const pugi::xml_node event : root.children("event")) {
        const std::string id = event.attribute("id").value();
        const std::string type = event.attribute("type").value();
        const double begin = convertToSeconds(event.attribute("begin"));
        const double end = convertToSeconds(event.attribute("end"));
        QMLogger::log(this, "ADDING EVENT:", id, type, begin, end);
        // One unreadable time costs only its own event; the rest of the table is still filled.
        if (std::isnan(begin) || std::isnan(end)) {
            QMLogger::log(this, "EVENT TIME IS NOT A NUMBER:", id);
            continue;
        }
        Hub::instance().createEventWithID(id, type, begin, end);
    }
    QMLogger::log(this, "LOADED EVENTS");
    _loadStep = afterFrames(FRAMES_BETWEEN_STEPS, [this] { loadGameScreen(); });
}

double QMWatermarkController::timeOffset(pugi::xml_node events) const {
    const pugi::xml_node element = events.child("timeOffset");
    if (!element) {
        return TIME_OFFSET;
    }
    QMLogger::log(this, "EPISODE TIME OFFSET:", element.child_value());
    const double offset = readNumber(element.child_value());
    // Infinity is refused as well as text that is no number. An element holding -90 gives -90; an
    // unusable one gives the default, -120.
    if (!std::isfinite(offset)) {
        QMLogger::log(this, "TIME OFFSET IS NOT A NUMBER, USING:", TIME_OFFSET);
        return TIME_OFFSET;
    }
    return offset;
}

void QMWatermarkController::loadGameScreen() {
    // Both tests are needed: the weak pointer may have expired, and the screen it holds may not be
    // the game.
    if (const auto held = _gameScreen.lock(); held && held->id() == ScreenGame::CLASS_ID) {
        return;
    }
    // The missing content is being downloaded. Asking again would raise its notice anew, to outlast the download.
    if (_gameContentMissing && AssetUpdater::inst().isUpdating()) {
        return;
    }
    // A finished episode is reset before the new screen is made, so that the game does not begin
    // in the completed state.
    if (QMEpisode::inst().isComplete()) {
        QMEpisode::inst().completeReset();
    }
    QMLogger::log(this, "CREATE GAME SCREEN");
    _gameScreen = QMScreenManager::inst().showScreen<ScreenGame>();
    // No pending screen after the request is taken to mean that the missing-content notice came
    // instead.
    _gameContentMissing = !QMScreenManager::inst().hasPendingScreen();
    // After an update the home menu starts the controller again, but the game may take its place before it has shown.
    if (!AssetUpdater::inst().isUpdating()) {
        start();
    }
}

}  // namespace qm
