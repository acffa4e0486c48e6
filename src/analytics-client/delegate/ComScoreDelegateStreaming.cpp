// The player, the media and playback. The rest of the class is in ComScoreDelegate.cpp.

#include <algorithm>

#include "analytics-client/VantraLabelKeys.h"
#include "analytics-client/delegate/ClipLabels.h"
#include "analytics-client/delegate/ComScoreDelegate.h"

namespace vantra {

using namespace VantraLabelKeys;
using StreamState = platform::StreamingTag::State;

// Goes through addLabel as well as onto the streaming tag, as the version does. The popped,
// window, volume and subtitle labels go onto the streaming tag alone.
void ComScoreDelegate::setPlayerName(const std::string& name) {
    _streamingTag->setLabel(PLAYER_NAME, name);
    addLabel(PLAYER_NAME, name);
}

void ComScoreDelegate::setPlayerVersion(const std::string& version) {
    _streamingTag->setLabel(PLAYER_VERSION, version);
    addLabel(PLAYER_VERSION, version);
}

void ComScoreDelegate::setPlayerIsPopped(bool isPopped) {
    _streamingTag->setLabel(PLAYER_POPPED, isPopped ? "1" : "0");
}

void ComScoreDelegate::setPlayerWindowState(std::optional<WindowState> windowState) {
    _streamingTag->setLabel(PLAYER_WINDOW_STATE, getCSString(windowState.value()));
}

void ComScoreDelegate::setPlayerVolume(int volume) {
    _streamingTag->setLabel(PLAYER_VOLUME, std::to_string(volume));
}

void ComScoreDelegate::setPlayerIsSubtitled(bool isSubtitled) {
    _streamingTag->setLabel(PLAYER_SUBTITLED, isSubtitled ? "1" : "0");
}

void ComScoreDelegate::setMedia(const std::shared_ptr<Media>& media) {
    // The old stream ends before _media changes, so its END event is judged by the old media. In
    // debug mode clearMedia can throw here, and the new media is then not taken. A null media
    // amounts to a plain clear.
    clearMedia();
    _media = media;
    if (_media) {
        _streamingTag->setPlaylist(ClipLabels::forPlaylist(*_media));
        setClip();
    }
}

void ComScoreDelegate::setClip() {
    auto labels = ClipLabels::forClip(*_media);
    // Clips are numbered from 1 by first appearance. With _clipIds holding a and b, a returning a
    // gives index 0 and the number "1"; an unseen c gives index 2, equal to the size, so it is
    // appended and gets "3".
    const auto index = static_cast<std::size_t>(std::ranges::find(_clipIds, labels[MEDIA_PID]) - _clipIds.begin());
    if (index == _clipIds.size()) {
        _clipIds.push_back(labels[MEDIA_PID]);
    }
    labels[MEDIA_CLIP_NUMBER] = std::to_string(index + 1);
    _streamingTag->setClip(labels);
}

void ComScoreDelegate::clearMedia() {
    // Emptied even when no media is set, so the next setMedia numbers from 1 again.
    // liveMediaUpdate does not come through here, which lets one live playlist go on counting.
    _clipIds.clear();
    if (!_media) {
        return;
    }
    // A paused stream must end too: the tag takes the next clip only when it is idle.
    if (const auto state = _streamingTag->getState(); state != StreamState::IDLE) {
        // avEndEvent calls clearMedia in turn, and that nested call releases the media once END
        // has left the tag idle. The state was read beforehand, so the check below still sees
        // PLAYING, and the debug exception comes after the stream has ended.
        avEndEvent({}, {});
        if (_debug && state == StreamState::PLAYING) {
            throw IllegalOperationError("You should call avEndEvent before setting or clearing media");
        }
    }
    _media.reset();
    _appTag->onUxInactive();
}

void ComScoreDelegate::liveMediaUpdate(const std::shared_ptr<Media>& media, Milliseconds newPosition,
                                       Milliseconds oldPosition) {
    _media = media;
    // END must close the old clip at its own position before setClip replaces it and PLAY starts
    // the new one. The tag is notified directly because avEndEvent would clear the media and the
    // clip numbers. The new media must not be null, as setClip dereferences it.
    _streamingTag->notify(StreamEvent::END, oldPosition);
    setClip();
    _streamingTag->notify(StreamEvent::PLAY, newPosition);
}

void ComScoreDelegate::setMediaLength(Milliseconds length) {
    // A negative length leaves the label as it was; zero is written.
    if (_media && length.count() >= 0) {
        _streamingTag->getClip().setLabel(MEDIA_LENGTH, ClipLabels::lengthText(length));
    }
}

void ComScoreDelegate::setMediaBitrate(std::int32_t bitrate) {
    if (bitrate > 0) {
        _streamingTag->getClip().setLabel(MEDIA_BITRATE, ClipLabels::bitrateText(bitrate));
    }
}

void ComScoreDelegate::setMediaCDN(const std::string& cdn) {
    _streamingTag->getClip().setLabel(MEDIA_CDN, cdn);
}

void ComScoreDelegate::setMediaCodec(const std::string& codec) {
    _streamingTag->getClip().setLabel(MEDIA_CODEC, codec);
}

void ComScoreDelegate::requireMedia() const {
    if (!_media) {
        throw IllegalOperationError();
    }
}

void ComScoreDelegate::notify(StreamEvent event, Milliseconds position, const Labels& labels) {
    requireMedia();
    addPersistentLabels();
    // Without the schedule there is no programme start for a live position to count from.
    const bool hasPosition = !_media->isLive() || _media->isPvsEnriched;
    // A position of 90000 ms passes unchanged for on-demand media and for enriched live media, and
    // becomes 0 for other live media.
    _streamingTag->notify(event, hasPosition ? position : Milliseconds(0), labels);
}

void ComScoreDelegate::notifyInactive(StreamEvent event, Milliseconds position, const Labels& labels) {
    // This throws when no media is set, so the application tag is not marked inactive for a
    // refused event.
    notify(event, position, labels);
    _appTag->onUxInactive();
}

void ComScoreDelegate::avPlayEvent(Milliseconds position, const Labels& labels) {
    // Checked before the cache mode is looked at, so that a refused play does not open
    // transmission; the check inside notify would come too late.
    requireMedia();
    if (_cacheMode == VantraCacheMode::NON_AV) {
        // Under NON_AV, transmission opens for playback and stays open through pauses and seeks
        // until avEndEvent sets NEVER again.
        allowTransmission(CSAppTag::Mode::DEFAULT);
    }
    notify(StreamEvent::PLAY, position, eventLabels(labels, "avPlay"));
    _appTag->onUxActive();
}

void ComScoreDelegate::avPauseEvent(Milliseconds position, const Labels& labels) {
    notifyInactive(StreamEvent::PAUSE, position, eventLabels(labels, "avPause"));
}

// The caller's labels are dropped and no event name is added, unlike the other playback events.
void ComScoreDelegate::avBufferEvent(Milliseconds position, const Labels&) {
    notifyInactive(StreamEvent::BUFFER, position, {});
}

void ComScoreDelegate::avEndEvent(Milliseconds position, const Labels& labels) {
    notify(StreamEvent::END, position, eventLabels(labels, "avEnd", {{PLAYLIST_END, "1"}}));
    // Transmission closes after END has been handed to the tag, not before. clearMedia comes last
    // because notify needs the media.
    if (_cacheMode == VantraCacheMode::NON_AV) {
        allowTransmission(CSAppTag::Mode::NEVER);
    }
    clearMedia();
}

// Rewind, fast-forward and seek all reach the tag as PAUSE, and the labels tell them apart: a rate
// of 2 here adds "avRW", "rewind" and "2".
void ComScoreDelegate::avRewindEvent(Milliseconds position, int rate, const Labels& labels) {
    const Labels own{{EVENT_TRIGGERED_BY_USER, "rewind"}, {REWIND_FF_RATE, std::to_string(rate)}};
    notifyInactive(StreamEvent::PAUSE, position, eventLabels(labels, "avRW", own));
}

void ComScoreDelegate::avFastForwardEvent(Milliseconds position, int rate, const Labels& labels) {
    const Labels own{{EVENT_TRIGGERED_BY_USER, "fastforward"}, {REWIND_FF_RATE, std::to_string(rate)}};
    notifyInactive(StreamEvent::PAUSE, position, eventLabels(labels, "avFF", own));
}

void ComScoreDelegate::avSeekEvent(Milliseconds position, const Labels& labels) {
    notifyInactive(StreamEvent::PAUSE, position, eventLabels(labels, "avSeek", {{EVENT_TRIGGERED_BY_USER, "seek"}}));
}

void ComScoreDelegate::avUserActionEvent(const std::string& actionType, const std::string& actionName,
                                         Milliseconds position, const Labels& labels) {
    const Labels own{{CUSTOM_EVENT_TYPE, actionType}, {USER_ACTION_TYPE, actionType}, {USER_ACTION_NAME, actionName}};
    // Uses notify and not notifyInactive, so an action during playback leaves the application
    // tag's active state alone.
    notify(StreamEvent::CUSTOM, position, eventLabels(labels, "avUserAct", own));
}

}  // namespace vantra
