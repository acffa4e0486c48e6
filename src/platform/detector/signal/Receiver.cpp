#include "platform/detector/signal/Receiver.h"

#include <algorithm>

namespace platform::mark {

namespace {

constexpr std::int64_t LISTEN_EVERY = INPUT_RATE / 2;

// The long search hears a faint mark; the short one copes with a device that moves in the hand.
constexpr double SHORT_SECONDS = 2;
constexpr double SHORT_DRIFT = 200e-6;
constexpr double LONG_SECONDS = 8;
constexpr double LONG_DRIFT = 100e-6;
/// Once a long search has failed, every other one is this short, for a mark that began only part of the way in.
constexpr double MIDDLE_SECONDS = 4;

}  // namespace

std::optional<Fix> Receiver::push(std::span<const float> samples) {
    bool fixed = false;
    while (!samples.empty()) {
        const std::int64_t count = std::min<std::int64_t>(std::ssize(samples), LISTEN_EVERY - _heard % LISTEN_EVERY);
        _whitener.push(samples.first(count), _fresh);
        samples = samples.subspan(count);
        _heard += count;
        if (_heard % LISTEN_EVERY == 0) {
            fixed |= listen();
        }
    }
    if (!fixed) {
        return std::nullopt;
    }
    const Timeline& timeline = _tracker->timeline();
    const double position = timeline.positionAt(static_cast<double>(_heard)) + timeline.lead;
    return Fix{timeline.episode, START_SECONDS + position / RATE};
}

bool Receiver::listen() {
    const Stretch fresh = Stretch{_fresh, _freshStart}.last(LONG_SECONDS);
    const bool silent = std::ranges::all_of(fresh.samples, [](float sample) { return sample == 0; });
    const bool fixed = !silent && find(fresh);
    // Sound that has given a fix is dropped: it would only bring back the old time after a seek.
    const std::int64_t spent = fixed ? std::ssize(_fresh) : fresh.start - _freshStart;
    _fresh.erase(_fresh.begin(), _fresh.begin() + spent);
    _freshStart += spent;
    return fixed;
}

bool Receiver::find(const Stretch& fresh) {
    const bool shorten = fresh.start > _freshStart && _heard / LISTEN_EVERY % 2 == 1;
    return (_tracker && _tracker->confirm(fresh)) || search(fresh.last(SHORT_SECONDS), SHORT_DRIFT) ||
           (fresh.seconds() > SHORT_SECONDS + 0.25 && search(shorten ? fresh.last(MIDDLE_SECONDS) : fresh, LONG_DRIFT));
}

bool Receiver::search(const Stretch& stretch, double maxDrift) {
    const std::optional<Timeline> found = _searcher.search(stretch, maxDrift);
    if (found) {
        _tracker.emplace(*found, stretch.seconds());
    }
    return found.has_value();
}

}  // namespace platform::mark
