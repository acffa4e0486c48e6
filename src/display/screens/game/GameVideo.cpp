/*
 * Picks a film by the id of a timed event, plays it over a hidden display list and brings the
 * display back afterwards. setID comes before show, which looks the file up. The finished film's
 * last picture stays up until hide, or a timer of last resort, puts it away. Disposal during a
 * film is put off: the panel keeps itself alive in the run's state and is disposed of when the
 * film completes or is put away.
 */
#include "display/screens/game/GameVideo.h"

#include <set>

#include "core/QMLogger.h"
#include "platform/runtime/Text.h"
#include "platform/scene/Stage.h"

namespace qm {
namespace {

struct Film {
    // Matched anywhere in the lower-case id, and the first match wins: "videoallplay" finds
    // "allplay".
    std::string_view partOfID;
    std::string_view fileName;
};

constexpr Film FILMS[] = {
    {"singleplay", "singlePlay.mp4"},
    {"allplay", "allPlay.mp4"},
    {"looser", "downTheSewers.mp4"},
};

constexpr Seconds HIDE_DELAY = 0.5s;

/// How long a film's last picture waits for the next game state. None comes when the programme is no longer heard,
/// and the notice that says so would be hidden with the rest of the display.
constexpr Seconds LONGEST_STILL = 10s;

/// Panels whose screen has gone while their film plays on.
struct Orphans {
    std::set<Ref<Object>> panels;
};

}  // namespace

GameVideo::GameVideo() : _videoPlayer(make<VideoPlayer>(filmRectangle(*this))) {
    _videoPlayer->setOnPlayStartCallback(guard([this] { onVideoStart(); }));
    _videoPlayer->setOnPlayCompleteCallback(guard([this] { onVideoComplete(); }));
}

void GameVideo::setID(std::string_view id) {
    _videoID = lowerCase(id);
}

void GameVideo::show(GameState /*state*/) {
    if (isDisposed()) {
        return;
    }
    activeComponents().add(*this);
    // Without this, a hide or time limit left from the previous film would stop the new one.
    _hideStep.cancel();
    _lastResort.cancel();

    const std::string file = fileName();
    QMLogger::log(*this, "VIDEO ID:", _videoID);
    QMLogger::log(*this, "VIDEO ID:", file.empty() ? "null" : file);
    if (file.empty()) {
        QMLogger::log(*this, "VIDEO FILE IS NULL");
    }
    // Set before the call, or a film that completes within playVideo would stay marked as playing.
    _isPlaying = true;
    _videoPlayer->playVideo(filmUrl(file));
}

void GameVideo::hide() {
    // A second hide during the delay doesn't restart it.
    if (!_hideStep.isActive()) {
        _hideStep = after(HIDE_DELAY, [this] { putAway(); });
    }
}

void GameVideo::dispose() {
    if (isDisposed()) {
        return;
    }
    // Keeps the panel alive to the end of this method, since the set may hold the last other
    // reference.
    const auto self = shared_from_this();
    if (_isPlaying) {
        _destroyOnComplete = true;
        runState<Orphans>().panels.insert(self);
        return;
    }
    if (_destroyOnComplete) {
        runState<Orphans>().panels.erase(self);
    }
    _hiddenDisplay.reset();
    std::exchange(_videoPlayer, nullptr)->dispose();
    _videoID.clear();
    EventDispatcher::dispose();
}

std::string GameVideo::fileName() const {
    for (const Film& film : FILMS) {
        if (_videoID.find(film.partOfID) != std::string::npos) {
            return std::string(film.fileName);
        }
    }
    return {};
}

void GameVideo::onVideoStart() {
    QMLogger::log(*this, "VIDEO START");
    // The display goes when the film starts, not when it is requested, so it stays on view until
    // then.
    _hiddenDisplay.emplace();
}

void GameVideo::onVideoComplete() {
    QMLogger::log(*this, "VIDEO COMPLETE!");
    _isPlaying = false;
    // A failed film has no last picture to hold, so the display returns at once.
    if (_videoPlayer->hasFailed()) {
        _hiddenDisplay.reset();
    }
    // Started before the event is sent, so that a listener that shows the next film cancels it.
    _lastResort = after(LONGEST_STILL, [this] { putAway(); });
    dispatch(Event::COMPLETE);
    if (_destroyOnComplete) {
        dispose();
    }
}

void GameVideo::putAway() {
    _lastResort.cancel();
    _hiddenDisplay.reset();
    Stage::inst().setVisible(true);
    _videoPlayer->stopVideo();
    // Cleared before dispose, which would otherwise put itself off again.
    _isPlaying = false;
    if (_destroyOnComplete) {
        dispose();
    }
}

}  // namespace qm
