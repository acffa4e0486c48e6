#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Listening.h"
#include "platform/detector/ProgrammeClock.h"

/// A whole programme as the app shows it: the receiver's fixes go, when they are heard, to the app's own programme
/// clock, which coasts between them and reports sync lost and found; the app raises the sync-dropped popup when sync
/// has been lost for 10 s, and withdraws it on resync.
namespace sim {

/// A time that the app shows further out than this is not the right moment. Right fixes are off by a few
/// milliseconds and 12 s of coasting at 200 ppm by 2.4 ms, while a wrong counter is off by a frame, 2.7 s.
constexpr double IN_SYNC_SECONDS = 0.1;
/// Stretches out of sync at least this long are gaps.
constexpr double GAP_SECONDS = 10;

/// The app's screen over the receiver: its programme clock, and what its sync controller makes of the clock's status.
class AppScreen {
public:
    AppScreen();
    AppScreen(const AppScreen&) = delete;
    AppScreen& operator=(const AppScreen&) = delete;

    /// After each piece heard, at `now`, with what the receiver made of it. Gives whether the sync-dropped popup came
    /// up.
    bool step(double now, const platform::mark::News& news);

    bool held() const { return _held; }
    /// Whether it shows `episode` within IN_SYNC_SECONDS of the mark's clock at `markTime`.
    bool shows(int episode, double markTime) const;

private:
    void raise(const std::string& code, const std::string& level);

    platform::ProgrammeClock _clock;
    double _now = 0;
    bool _held = false;
    int _episode = 0;
    /// The last programme time reported, and when.
    double _shown = 0;
    double _shownAt = 0;
    std::optional<double> _popupDue;
};

struct Viewing {
    double seconds = 0;
    double inSync = 0;
    /// Seconds from the first sync on, over which the popups are counted.
    double sinceFirstSync = 0;
    /// The stretches out of sync of GAP_SECONDS or more, the wait for the first sync included.
    std::vector<double> gaps;
    int popups = 0;
    int fixes = 0;
    int wrong = 0;
    /// What the receiver costs while the app is out of sync, and in it.
    Cost searching;
    Cost synced;

    void add(const Viewing& other);
};

/// `heard` carries the mark of `episode`, whose clock reads `markStart` at the first sample and runs `pace` seconds
/// to the microphone's second.
Viewing watch(std::span<const float> heard, int episode, double markStart, double pace);

}  // namespace sim
