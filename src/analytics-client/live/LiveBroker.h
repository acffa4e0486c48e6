#pragma once

#include "analytics-client/interfaces/PlayerDelegate.h"
#include "analytics-client/live/LivePlayhead.h"
#include "analytics-client/live/Schedule.h"

namespace vantra {

/// Follows one live stream. Once a second it reads the player's timestamp, keeps a position from it and, with a
/// schedule, tells the client when the programme on air changes.
class LiveBroker : public platform::Object {
public:
    /// The player may be null. With `pvsEnabled` the schedule is asked for at once, which throws as `Schedule` does.
    LiveBroker(std::shared_ptr<PlayerDelegate> playerDelegate, std::shared_ptr<const Media> media,
               LiveInterface& liveInterface, bool pvsEnabled);

    void start();
    void stop();
    bool isPlaying() const { return _timer.isActive(); }
    bool pvsEnabled() const { return _schedule.has_value(); }

    /// The time into the broadcast last entered; before any, the playing time since the last new timestamp.
    Milliseconds getPosition() const;

    /// The tick.
    void updateSchedule();

private:
    Milliseconds readTimestamp() const;
    /// Returns whether the programme has changed.
    bool followSchedule(Milliseconds timestamp);
    /// A null broadcast is a gap in the schedule, of which only the service is known.
    std::shared_ptr<Media> describe(const Broadcast* broadcast) const;
    void restartPlayhead();

    std::shared_ptr<PlayerDelegate> _playerDelegate;
    std::shared_ptr<const Media> _media;
    LiveInterface& _liveInterface;
    std::optional<Schedule> _schedule;
    /// Stays what the position counts from during a gap.
    std::optional<Broadcast> _broadcast;
    bool _noBroadcast = true;
    /// The last accepted timestamp.
    Milliseconds _playerTime{0};
    Milliseconds _previousPosition{0};
    /// The playing time since `_playerTime` was read.
    LivePlayhead _livePlayhead;
    platform::Handle _timer;
};

}  // namespace vantra
