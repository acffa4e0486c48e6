#include "platform/detector/signal/Searcher.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <utility>

namespace platform::mark {

namespace {

/// A drift that moves the two ends of a stretch this many seconds apart is the step between the paces tried.
constexpr double PACE_STEP_SECONDS = 130e-6;

// Powers, as multiples of the mean.
constexpr float GLIMPSE_POWER = 12;
constexpr float PILOT_POWER = 13.5f;
constexpr float ECHO_POWER = 10;
constexpr float DIRECT_POWER = 19;

// Scores, in standard deviations. By calculation, chance passes all these tests together less than once in a
// thousand hours.
constexpr float ID_SCORE = 3.3f;
constexpr float COUNTER_SCORE = 5.5f;
constexpr float JOINT_SCORE = 9.8f;
constexpr float COUNTER_MARGIN = 1.5f;

/// How far from the strongest path the others are looked for, and how much weaker they may be.
constexpr int ECHO_REACH = RATE * 60 / 1000;
constexpr float ECHO_SHARE = 0.05f;
/// How far ahead of the strongest path the direct sound is looked for: a second loudspeaker can lag by this much.
constexpr int DIRECT_REACH = RATE * 200 / 1000;
/// Anything weaker ahead of the strongest path may be its own ringing, under tonal music.
constexpr float DIRECT_SHARE = 0.25f;

int strongest(const std::vector<Complex>& correlation) {
    int best = 0;
    float bestPower = 0;
    for (int delay = 0; delay < std::ssize(correlation); ++delay) {
        if (const float power = std::norm(correlation[delay]); power > bestPower) {
            best = delay;
            bestPower = power;
        }
    }
    return best;
}

/// How the sound reaches the microphone, as far as the sequences known so far show it.
struct Channel {
    /// For each delay within the frame. The mean power is 1.
    std::vector<Complex> response;
    /// How much of the mark's power those sequences have.
    float share;

    float power(int delay) const { return std::norm(response[wrap(delay)]); }

    /// Takes in one more sequence, now that its slot is known, so that weaker echoes stand out.
    void refine(const auto& match, int slot, float matchShare) {
        const float oldWeight = std::sqrt(share / (share + matchShare));
        const float newWeight = std::sqrt(matchShare / (share + matchShare));
        for (int delay = 0; delay < FRAME; ++delay) {
            response[delay] = oldWeight * response[delay] + newWeight * match(delay, slot);
        }
        share += matchShare;
    }

    /// The delays of the strongest path and its echoes.
    std::vector<int> paths() const {
        const int peak = strongest(response);
        const float least = std::max(ECHO_POWER, ECHO_SHARE * power(peak));
        std::vector<int> delays;
        for (int delay = peak - ECHO_REACH; delay <= peak + ECHO_REACH; ++delay) {
            if (power(delay) >= std::max({least, power(delay - 1), power(delay + 1)})) {
                delays.push_back(wrap(delay));
            }
        }
        return delays;
    }

    /// How long before `peak` the first path arrives.
    int leadOver(int peak) const {
        const float least = std::max(DIRECT_POWER, DIRECT_SHARE * power(peak));
        int lead = DIRECT_REACH;
        while (lead > 0 && power(peak - lead) < least) {
            --lead;
        }
        return lead;
    }
};

struct Choice {
    int slot = 0;
    float score = 0;
    /// Over the next best slot.
    float margin = 0;
};

/// The slot at which `match(delay, slot)` agrees best with the channel, over all its paths.
Choice chooseSlot(const Channel& channel, const auto& match) {
    std::array<float, SLOTS> scores{};
    for (const int delay : channel.paths()) {
        for (int slot = 0; slot < SLOTS; ++slot) {
            scores[slot] += timesConjugate(match(delay, slot), channel.response[delay]).real();
        }
    }
    const auto best = std::ranges::max_element(scores);
    const float top = std::exchange(*best, 0);
    const float deviation = std::sqrt(std::inner_product(scores.begin(), scores.end(), scores.begin(), 0.0f) / SLOTS);
    if (deviation == 0) {
        return {};
    }
    return {static_cast<int>(best - scores.begin()), top / deviation, (top - std::ranges::max(scores)) / deviation};
}

}  // namespace

Searcher::Searcher()
    : _fft(FRAME), _everyDelay(FRAME), _everyOtherDelay(FRAME / 2), _pilot(pilotSequence()), _id(idSequence()) {}

std::optional<Timeline> Searcher::search(const Stretch& stretch, double maxDrift) {
    const std::optional<double> pace = findPace(stretch, maxDrift);
    if (!pace) {
        return std::nullopt;
    }
    const std::vector<float> sound = stretch.atPace(*pace);
    const Spectrum folded = fold(sound);
    Channel channel{correlate(folded, _pilot, _everyDelay), PILOT_SHARE};
    if (channel.power(strongest(channel.response)) < PILOT_POWER) {
        return std::nullopt;
    }

    const Correlation id = correlate(folded, _id, _everyDelay);
    const auto matchId = [&](int delay, int slot) { return id[wrap(delay + slot * SLOT)]; };
    const Choice episode = chooseSlot(channel, matchId);
    if (episode.score < ID_SCORE || episode.slot < FIRST_EPISODE) {
        return std::nullopt;
    }
    channel.refine(matchId, episode.slot, ID_SHARE);

    const int peak = strongest(channel.response);
    const int last = static_cast<int>(sound.size()) - 1;
    const int newestFrame = last - wrap(last - peak);
    const Correlation delayed =
        correlate(fold(sound, newestFrame, SLOT), delayedCounterSequence(episode.slot), _everyDelay);
    const Correlation advanced =
        correlate(fold(sound, newestFrame, -SLOT), advancedCounterSequence(episode.slot), _everyDelay);
    const auto matchCounters = [&](int delay, int slot) {
        return (delayed[wrap(delay + slot * SLOT)] + advanced[wrap(delay - slot * SLOT)]) * std::sqrt(0.5f);
    };
    const Choice frame = chooseSlot(channel, matchCounters);
    if (frame.score < COUNTER_SCORE || frame.margin < COUNTER_MARGIN || episode.score + frame.score < JOINT_SCORE) {
        return std::nullopt;
    }
    channel.refine(matchCounters, frame.slot, COUNTERS_SHARE);

    return Timeline{.episode = episode.slot,
                    .heard = stretch.middle(),
                    .position = frame.slot * FRAME - newestFrame + stretch.seconds() / 2 * INPUT_RATE * *pace,
                    .pace = *pace,
                    .lead = channel.leadOver(peak)};
}

/// The pace at which the pilot stands out most, if it does at all.
std::optional<double> Searcher::findPace(const Stretch& stretch, double maxDrift) {
    const double step = PACE_STEP_SECONDS / stretch.seconds();
    const int reach = static_cast<int>(std::lround(maxDrift / step));
    std::optional<double> best;
    float bestPower = GLIMPSE_POWER;
    for (int i = -reach; i <= reach; ++i) {
        const double pace = NOMINAL_PACE * (1 + i * step);
        // Without a turn, every frame lands in the same place, so the samples need not be kept.
        std::vector<float> sum(FRAME);
        stretch.forEachAtPace(pace, [&](std::size_t at, float sample) { sum[at & (FRAME - 1)] += sample; });
        const Correlation pilot = correlate(_fft.forward(sum), _pilot, _everyOtherDelay);
        if (const float power = std::norm(pilot[strongest(pilot)]); power > bestPower) {
            best = pace;
            bestPower = power;
        }
    }
    return best;
}

/// Adds up the frames of `sound`, of which one begins at `newestFrame`, each turned by `turn` more than the one after.
Spectrum Searcher::fold(std::span<const float> sound, int newestFrame, int turn) {
    std::vector<float> sum(FRAME);
    const int length = static_cast<int>(sound.size());
    const int newest = newestFrame + (length - 1 - newestFrame) / FRAME * FRAME;
    for (int start = newest, shift = 0; start > -FRAME; start -= FRAME, shift += turn) {
        for (int i = std::max(start, 0); i < std::min(start + FRAME, length); ++i) {
            sum[wrap(i + shift)] += sound[i];
        }
    }
    return _fft.forward(sum);
}

Searcher::Correlation Searcher::correlate(Spectrum folded, const Spectrum& sequence, AnalyticFft& fft) {
    std::ranges::transform(folded, sequence, folded.begin(), timesConjugate);
    const float power = std::transform_reduce(folded.begin(), folded.end(), 0.0f, std::plus(),
                                              [](Complex bin) { return std::norm(bin); });
    const float scale = power > 0 ? 1 / std::sqrt(power) : 0;
    std::ranges::for_each(folded, [scale](Complex& bin) { bin *= scale; });
    return fft.inverse(std::move(folded));
}

}  // namespace platform::mark
