#include "platform/detector/receiver/Tracker.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <tuple>

namespace platform::mark {

namespace {

constexpr int REACH = Tracker::REACH;
/// As a multiple of the mean power of a chance match.
constexpr float CONFIRMING_POWER = 12;
/// The most that the two counters may differ, against their sum, in power. After a seek an echo can match one alone.
constexpr float MAX_IMBALANCE = 0.25f;

/// The newest part of a stretch, in the mark's samples, which must bear the timeline out by itself as well, by this
/// many standard deviations of a chance match: sound from before a seek cannot confirm the old timeline alone.
constexpr std::size_t RECENT = RATE * 3 / 2;
constexpr float RECENT_SCORE = 2.0f;

constexpr double MAX_BASELINE = 20.0 * INPUT_RATE;
constexpr double MAX_DRIFT = 300e-6;

using Matches = Tracker::Matches;

/// One frame of a sequence with a mean power of 1, followed by as much of its start as a match reads past the end.
std::vector<Complex> waveform(AnalyticFft& fft, const Spectrum& sequence) {
    std::vector<Complex> wave = fft.inverse(sequence);
    const float scale = 1 / std::sqrt(static_cast<float>(binAt(HIGH_HZ, FRAME) - binAt(LOW_HZ, FRAME)));
    std::ranges::for_each(wave, [scale](Complex& sample) { sample *= scale; });
    wave.resize(FRAME + 2 * REACH);
    std::copy_n(wave.begin(), 2 * REACH, wave.begin() + FRAME);
    return wave;
}

/// How `sound` matches a counter that turns by `turn` each frame, if it begins within REACH of `position`.
Matches match(std::span<const float> sound, std::int64_t position, const std::vector<Complex>& counter, int turn) {
    Matches sums{};
    for (const float sample : sound) {
        const Complex* expected = &counter[wrap(position - position / FRAME * turn - REACH)];
        for (std::size_t i = 0; i < sums.size(); ++i) {
            sums[i] += sample * expected[i];
        }
        ++position;
    }
    return sums;
}

void add(Matches& sums, const Matches& more) {
    std::ranges::transform(sums, more, sums.begin(), std::plus());
}

/// Both the sound and the two counters have all their power in the band.
float chanceOf(std::span<const float> sound) {
    constexpr float CHANCE_PER_ENERGY = 2 * (RATE / 2.0f) / (HIGH_HZ - LOW_HZ);
    return CHANCE_PER_ENERGY * std::inner_product(sound.begin(), sound.end(), sound.begin(), 0.0f);
}

}  // namespace

Tracker::Tracker(const Timeline& timeline, double seconds) : _timeline(timeline), _baseline(seconds * INPUT_RATE) {}

bool Tracker::confirm(const Stretch& stretch) {
    const Heard heard = hear(stretch);
    if (heard.power <= CONFIRMING_POWER * chanceOf(heard.sound) ||
        std::norm(heard.delayed[heard.best] - heard.advanced[heard.best]) > MAX_IMBALANCE * heard.power ||
        !recentAgrees(heard)) {
        return false;
    }
    const double error = static_cast<double>(heard.position + heard.best - REACH) - heard.expected;
    correct(stretch.middle(), _timeline.positionAt(stretch.middle()) + error);
    return true;
}

bool Tracker::heardLately(const Stretch& stretch) {
    return recentAgrees(hear(stretch));
}

Tracker::Heard Tracker::hear(const Stretch& stretch) {
    Heard heard{.sound = stretch.atPace(_timeline.pace),
                .expected = _timeline.positionAt(static_cast<double>(stretch.start))};
    heard.position = std::llround(heard.expected);
    std::tie(heard.delayed, heard.advanced) = match(heard.sound, heard.position);
    std::array<float, Matches().size()> powers{};
    std::ranges::transform(heard.delayed, heard.advanced, powers.begin(),
                           [](Complex a, Complex b) { return std::norm(a + b); });
    heard.best = std::ranges::max_element(powers) - powers.begin();
    heard.power = powers[heard.best];
    return heard;
}

std::pair<Tracker::Matches, Tracker::Matches> Tracker::match(std::span<const float> sound, std::int64_t position) {
    // The sound may run from one lap into the next, where the counters change.
    Matches delayed{};
    Matches advanced{};
    for (std::int64_t at = 0, length = std::ssize(sound); at < length;) {
        const std::int64_t from = position + at;
        const int lap = lapOf(from / FRAME);
        const std::int64_t lapEnd = lap == LAPS - 1 ? from + length : (lap + 1LL) * SLOTS * FRAME;
        const std::int64_t count = std::min(lapEnd - from, length - at);
        const std::span<const float> piece = sound.subspan(at, count);
        const LapCounters& counters = countersOf(lap);
        add(delayed, platform::mark::match(piece, from, counters.delayed, SLOT));
        add(advanced, platform::mark::match(piece, from, counters.advanced, -SLOT));
        at += count;
    }
    return {delayed, advanced};
}

/// Whether the newest part of the sound leans towards the whole's matches at the best lag by itself, for each counter
/// alone: an echo a whole number of slots late brings one of them back after a seek by as many frames.
bool Tracker::recentAgrees(const Heard& heard) {
    if (heard.sound.size() <= RECENT) {
        return true;
    }
    const std::span recent = std::span(heard.sound).last(RECENT);
    const auto [recentDelayed, recentAdvanced] =
        match(recent, heard.position + std::ssize(heard.sound) - std::ssize(recent));
    // Each counter has half of the chance matches' power.
    const float least = RECENT_SCORE * std::sqrt(chanceOf(recent) / 4);
    const auto agrees = [least](Complex part, Complex whole) {
        return timesConjugate(part, whole).real() / std::abs(whole) > least;
    };
    return agrees(recentDelayed[heard.best], heard.delayed[heard.best]) &&
           agrees(recentAdvanced[heard.best], heard.advanced[heard.best]);
}

const Tracker::LapCounters& Tracker::countersOf(int lap) {
    auto found = _counters.find(lap);
    if (found == _counters.end()) {
        AnalyticFft fft(FRAME);
        found = _counters
                    .emplace(lap, LapCounters{waveform(fft, delayedCounterSequence(_timeline.episode, lap)),
                                              waveform(fft, advancedCounterSequence(_timeline.episode, lap))})
                    .first;
    }
    return found->second;
}

void Tracker::correct(double heard, double position) {
    _baseline = std::min(_baseline + heard - _timeline.heard, MAX_BASELINE);
    const double pace = _timeline.pace + (position - _timeline.positionAt(heard)) / _baseline;
    _timeline.pace = std::clamp(pace, NOMINAL_PACE * (1 - MAX_DRIFT), NOMINAL_PACE * (1 + MAX_DRIFT));
    _timeline.heard = heard;
    _timeline.position = position;
}

}  // namespace platform::mark
