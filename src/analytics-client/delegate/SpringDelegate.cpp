/*
 * Turns player events into the opening and closing of one audience-sensor stream for video. Player
 * name and version must be set before media is accepted, and a player delegate must be present
 * before play opens a stream. The sensor is handed this object as its adapter and reads position
 * and duration from it, the position coming from the playhead for live media and from the player
 * otherwise. Pausing closes a live stream but leaves an on-demand one open; ending, clearing or
 * backgrounding closes either.
 */
#include "analytics-client/delegate/SpringDelegate.h"

#include <algorithm>
#include <cmath>

#include "analytics-client/VantraConfigKeys.h"
#include "analytics-client/VantraLabelKeys.h"
#include "analytics-client/util/Helper.h"

namespace vantra {
namespace {

using namespace VantraConfigKeys;
using namespace VantraLabelKeys;

/// The times come from the caller's player, which may not know them: it can answer infinity, or not a number.
std::chrono::seconds wholeSeconds(Milliseconds time) {
    // Keeps the cast within what an integer count can hold. Infinity and not-a-number both fail
    // the comparison and give 0; 2900 ms is cut down to 2 s, not rounded.
    constexpr double LIMIT = 1e15;
    return std::abs(time.count()) < LIMIT ? std::chrono::duration_cast<std::chrono::seconds>(time)
                                          : std::chrono::seconds(0);
}

}  // namespace

Config SpringDelegate::getDefaultConfig() {
    return {{BARB_ENABLED, "false"}, {BARB_SITE_CODE, "dirudavez"}};
}

bool SpringDelegate::validateConfig(const Config& config) {
    // The site code must be present whatever value the flag has.
    return Helper::isFlag(config, BARB_ENABLED) && !Helper::valueOf(config, BARB_SITE_CODE).empty();
}

SpringDelegate::SpringDelegate(std::unique_ptr<SpringStreamsWrapper> sensor, const Config& config, bool debug)
    : _debug(debug),
      _android_secure_id(Helper::find(config, BARB_ANDROID_SECURE_ID)),
      _traceId(Helper::valueOf(config, VANTRA_TRACE)),
      _sensor(std::move(sensor)) {}

// Some callers branch on the result; others ignore it and use the call purely to raise an error in
// debug mode, carrying on otherwise.
bool SpringDelegate::require(bool holds, const char* message) const {
    if (!holds && _debug) {
        throw IllegalOperationError(message);
    }
    return holds;
}

// Needs _media to be set, which getAttributes checks first. The order matters: a download is
// reported as such whatever its consumption mode.
OptionalText SpringDelegate::streamType() const {
    if (_media->getRetrievalType() == MediaRetrievalType::DOWNLOAD) {
        return STREAM_VALUE_DOWNLOAD;
    }
    if (_media->getConsumptionMode() == ConsumptionMode::ON_DEMAND) {
        return STREAM_VALUE_ONDEMAND;
    }
    const auto* channel = _media->firstValidId({MediaIdType::SERVICE, MediaIdType::VPID});
    // A channel id of "abc" gives "live/abc". Live media without a valid id gets no stream type at
    // all.
    if (_media->isLive() && channel) {
        return STREAM_VALUE_LIVE_PREFIX + *channel->getValue();
    }
    return std::nullopt;
}

// Built afresh for each stream, so a trace id set while a stream is open shows up in the next one.
Dictionary SpringDelegate::getAttributes() const {
    using enum MediaIdType;
    Dictionary attribs;
    if (_android_secure_id) {
        attribs[BARB_ANDROID_SECURE_ID] = *_android_secure_id;
    }
    if (!_traceId.empty()) {
        attribs[TRACE] = _traceId;
    }
    if (!_media) {
        return attribs;
    }
    if (const auto type = streamType()) {
        attribs[SPRING_STREAM_TYPE_KEY] = *type;
    }
    // Live media gets no content id; its channel is already named in the stream type.
    if (const auto* id = _media->firstValidId({VERSION, EPISODE, CLIP, VPID, SERVICE}); id && !_media->isLive()) {
        attribs[SPRING_CONTENT_ID_KEY] = *id->getValue();
    }
    return attribs;
}

std::chrono::seconds SpringDelegate::position() const {
    if (_media && _media->isLive()) {
        return wholeSeconds(_playhead.getPosition());
    }
    return wholeSeconds(_playerDelegate ? _playerDelegate->getPosition() : Milliseconds(0));
}

std::chrono::seconds SpringDelegate::duration() const {
    return wholeSeconds(_media ? _media->getLength() : Milliseconds(0));
}

void SpringDelegate::setPlayerName(const std::string& name) {
    if (require(!name.empty(), "null player name is not valid")) {
        _meta.setPlayerName(name);
    }
}

void SpringDelegate::setPlayerVersion(const std::string& version) {
    if (require(!version.empty(), "null player version is not valid")) {
        _meta.setPlayerVersion(version);
    }
}

void SpringDelegate::setMedia(const std::shared_ptr<Media>& media) {
    // A refusal leaves the previous media and its stream untouched. The version is checked first,
    // so with both missing the debug error names the version.
    if (require(!_meta.playerVersion().empty(), "player version must be set first") &&
        require(!_meta.playerName().empty(), "player name must be set first")) {
        clearMedia();
        _media = media;
    }
}

void SpringDelegate::setMediaLength(Milliseconds length) {
    if (require(_media != nullptr, "You must set media before you can change its length!")) {
        // Writes to the shared Media object itself, so its other holders see the new length too;
        // duration() reads it back from there.
        _media->setLength(length);
    }
}

void SpringDelegate::clearMedia() {
    if (isVideo()) {
        _playhead.reset();
        // The stream stops before the media is released, because duration() answers from _media
        // for as long as the sensor may ask.
        closeStream();
        _media.reset();
    }
}

void SpringDelegate::avPlayEvent(Milliseconds, const Labels&) {
    if (!isVideo()) {
        return;
    }
    const bool streamsAllowed = _cacheMode != VantraCacheMode::ALL;
    // The result is ignored on purpose: outside debug mode a live playhead still starts under ALL,
    // though no stream is opened.
    require(streamsAllowed, "BARB reporting for this stream (in full) disabled due to cache mode");
    require(_playerDelegate != nullptr, "BARB no playerDelegate set");
    const bool knowsPlayer = _playerDelegate && !_meta.playerName().empty() && !_meta.playerVersion().empty();
    if (!require(knowsPlayer,
                 "BARB / Spring Pre-Reqs not met. Provide mandatory information or disable BARB analytics.")) {
        return;
    }
    // A repeated play, or a resume of on-demand video, keeps the open stream and its attributes.
    if (streamsAllowed && !_stream) {
        _stream = _sensor->track(*this, getAttributes());
    }
    if (isLiveVideo()) {
        _playhead.start();
    }
}

void SpringDelegate::avPauseEvent(Milliseconds, const Labels&) {
    // The next play of live video opens a new stream with the playhead starting over. On-demand
    // video needs nothing here, as its position comes from the player.
    if (isLiveVideo()) {
        _playhead.reset();
        closeStream();
    }
}

void SpringDelegate::avEndEvent(Milliseconds, const Labels&) {
    if (isVideo()) {
        // In debug mode this throws before clearMedia, so the media stays set; otherwise the media
        // is cleared even without a stream.
        require(_stream != nullptr, "asked to end a spring stream object that doesn't exist");
        clearMedia();
    }
}

void SpringDelegate::appBackgrounded() {
    // The media is kept, so a later avPlayEvent can open a new stream for it.
    closeStream();
    _playhead.stop();
}

void SpringDelegate::closeStream() {
    if (_stream) {
        _stream->stop();
        // Dropping the pointer is what lets avPlayEvent open another stream, since it tests for
        // null.
        _stream.reset();
    }
}

}  // namespace vantra
