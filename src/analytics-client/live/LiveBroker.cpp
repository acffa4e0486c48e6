/*
 * Turns the player's timestamps into a position and into news about the programme on air. A
 * one-second timer calls `updateSchedule`, which takes in a new timestamp and then compares the
 * broadcast at that time with the one last reported. The position is the last timestamp measured
 * from the broadcast's start, plus what the playhead has counted since. A new timestamp therefore
 * restarts the playhead, or the same seconds would count twice.
 */
#include "analytics-client/live/LiveBroker.h"

#include <cmath>

#include "analytics-client/util/Helper.h"

namespace vantra {

constexpr std::chrono::seconds TICK{1};

LiveBroker::LiveBroker(std::shared_ptr<PlayerDelegate> playerDelegate, std::shared_ptr<const Media> media,
                       LiveInterface& liveInterface, bool pvsEnabled)
    : _playerDelegate(std::move(playerDelegate)), _media(std::move(media)), _liveInterface(liveInterface) {
    if (pvsEnabled) {
        // Uses the member, because the `media` parameter has been moved from by now.
        _schedule.emplace(*_media, _liveInterface);
    }
}

void LiveBroker::start() {
    if (!isPlaying()) {
        _livePlayhead.start();
        _timer = every(TICK, _liveInterface.guard([this] { updateSchedule(); }));
    }
}

void LiveBroker::stop() {
    _timer.cancel();
    _livePlayhead.stop();
}

Milliseconds LiveBroker::getPosition() const {
    // For a broadcast that starts at 10:00:00, a timestamp of 10:05:00 read 2 seconds ago gives
    // 302000.
    return (_broadcast ? _playerTime - _broadcast->startTime : Milliseconds(0)) + _livePlayhead.getPosition();
}

Milliseconds LiveBroker::readTimestamp() const {
    // A missing player and a timestamp that is not finite both end as 0, which `updateSchedule`
    // ignores.
    const double timestamp = _playerDelegate ? _playerDelegate->getTimestamp().count() : 0;
    return Milliseconds(std::isfinite(timestamp) ? Helper::roundHalfUp(timestamp) : 0);
}

void LiveBroker::updateSchedule() {
    if (const auto timestamp = readTimestamp(); timestamp.count() > 0) {
        // A repeated timestamp leaves the playhead running, so the position still advances between
        // the player's updates.
        const bool moved = timestamp != _playerTime;
        if (moved) {
            _playerTime = timestamp;
            restartPlayhead();
            _liveInterface.liveTimestampUpdate(timestamp);
        }
        // `followSchedule` runs even when the timestamp stands still, since the schedule may
        // arrive after it. A held-back play event, however, waits for a new timestamp.
        if (_schedule && _schedule->hasData() && !followSchedule(timestamp) && moved) {
            _liveInterface.releaseSuppressedPlay();
        }
    }
    // Saved last, so that the next tick can still report where the old programme stood once
    // `_broadcast` has changed.
    _previousPosition = getPosition();
}

bool LiveBroker::followSchedule(Milliseconds timestamp) {
    const Broadcast* onAir = _schedule->getBroadcast(timestamp);
    // `_broadcast` is set whenever `_noBroadcast` is false, so it can be dereferenced here. A gap
    // at the very start is no change, because `_noBroadcast` begins as true.
    const bool unchanged = onAir ? !_noBroadcast && onAir->versionId == _broadcast->versionId : _noBroadcast;
    if (unchanged) {
        return false;
    }
    _noBroadcast = onAir == nullptr;
    if (onAir) {
        _broadcast = *onAir;
    }
    restartPlayhead();
    // Must follow the updates above, so that `getPosition` already counts from the new programme's
    // start.
    _liveInterface.liveMediaUpdate(describe(onAir), getPosition(), _previousPosition);
    return true;
}

std::shared_ptr<Media> LiveBroker::describe(const Broadcast* broadcast) const {
    auto media = std::make_shared<Media>(_media->getAvType(), _media->getConsumptionMode());
    media->setServiceId(_schedule->serviceId());
    if (broadcast) {
        media->isPvsEnriched = true;
        media->setVersionId(broadcast->versionId);
        media->setLength(broadcast->clipLength());
        if (!broadcast->episodeId.empty()) {
            media->setEpisodeId(broadcast->episodeId);
        }
    }
    return media;
}

void LiveBroker::restartPlayhead() {
    _livePlayhead.reset();
    _livePlayhead.start();
}

}  // namespace vantra
