#include "platform/detector/receiver/Searcher.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numbers>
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
// thousand hours. The counter is sought among the frames of every lap, and chance has as many more tries: its scores
// stand higher by the 0.345 that keeps the odds of the best of SLOTS values for a single lap.
constexpr float ID_SCORE = 3.3f;
constexpr float COUNTER_SCORE = 5.5f + 0.345f;
constexpr float JOINT_SCORE = 9.8f + 0.345f;
static_assert(LAPS == 8, "the counter's scores allow for eight laps");
constexpr float COUNTER_MARGIN = 1.5f;

/// How far from the strongest path the others are looked for, and how much weaker they may be.
constexpr int ECHO_REACH = RATE * 60 / 1000;
constexpr float ECHO_SHARE = 0.05f;
/// How far ahead of the strongest path the direct sound is looked for: a second loudspeaker can lag by this much.
constexpr int DIRECT_REACH = RATE * 200 / 1000;
/// Anything weaker ahead of the strongest path may be its own ringing, under tonal music: a programme whose harmonics
/// leave the mark heard only between them rings at a quarter of the strongest path's power and more.
constexpr float DIRECT_SHARE = 0.5f;

/// The fold times the conjugate of the sequence, by frequency, scaled to a mean power of 1.
Spectrum normalisedProduct(Spectrum folded, const Spectrum& sequence) {
    std::ranges::transform(folded, sequence, folded.begin(), timesConjugate);
    const float power = std::transform_reduce(folded.begin(), folded.end(), 0.0f, std::plus(),
                                              [](Complex bin) { return std::norm(bin); });
    const float scale = power > 0 ? 1 / std::sqrt(power) : 0;
    std::ranges::for_each(folded, [scale](Complex& bin) { bin *= scale; });
    return folded;
}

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

/// The lap with the frame that agrees best with the channel along its strongest path, at `peak`.
int likeliestLap(const auto& counters, const Channel& channel, int peak) {
    int best = 0;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int frame = 0; frame < LAPS * SLOTS; ++frame) {
        if (const float score = timesConjugate(counters.match(peak, frame), channel.response[peak]).real();
            score > bestScore) {
            best = frame / SLOTS;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

/// Frequency k + SLOTS m at delay r + SLOT j turns by k j / SLOTS, which a transform of SLOTS points makes, and by
/// m r / SLOT and k r / FRAME, which are applied before it. These are the conjugates of the last two.
Searcher::SlotTurns::SlotTurns(int delay) : residue(delay % SLOT) {
    constexpr double TURN = 2 * std::numbers::pi;
    for (int m = 0; m < SLOT; ++m) {
        coarse[m] = std::polar(1.0f, static_cast<float>(-TURN * m * residue / SLOT));
    }
    for (int k = 0; k < SLOTS; ++k) {
        fine[k] = std::polar(1.0f, static_cast<float>(-TURN * k * residue / FRAME));
    }
}

Searcher::Searcher()
    : _fft(FRAME),
      _everyDelay(FRAME),
      _everyOtherDelay(FRAME / 2),
      _everySlot(SLOTS),
      _pilot(pilotSequence()),
      _id(idSequence()) {}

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
    // A look at every lap along the strongest path alone, then a close one at the likeliest.
    Counters counters = correlateCounters(sound, newestFrame, episode.slot, peak);
    const int lap = likeliestLap(counters, channel, peak);
    reveal(counters, lap);
    if (lap > 0) {
        reveal(counters, lap - 1);
    }
    const auto matchCounters = [&](int delay, int slot) { return counters.match(delay, lap * SLOTS + slot); };
    const Choice frame = chooseSlot(channel, matchCounters);
    if (frame.score < COUNTER_SCORE || frame.margin < COUNTER_MARGIN || episode.score + frame.score < JOINT_SCORE) {
        return std::nullopt;
    }
    channel.refine(matchCounters, frame.slot, COUNTERS_SHARE);

    return Timeline{.episode = episode.slot,
                    .heard = stretch.middle(),
                    .position = static_cast<double>(lap * SLOTS + frame.slot) * FRAME - newestFrame +
                                stretch.seconds() / 2 * INPUT_RATE * *pace,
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

Complex Searcher::Counters::match(int delay, int frame) const {
    const int lap = frame / SLOTS;
    const int slot = frame % SLOTS;
    const auto ofLap = [&](int which) {
        return delayed[which][wrap(delay + slot * SLOT)] + advanced[which][wrap(delay - slot * SLOT)];
    };
    // The frames more than `slot` older than the newest belong to the lap before, whose counters share the fold.
    const float older = lap > 0 && slot < std::ssize(olderShares) ? olderShares[slot] : 0;
    if (older == 0) {
        return ofLap(lap) * std::sqrt(0.5f);
    }
    const float newer = 1 - older;
    return (newer * ofLap(lap) + older * ofLap(lap - 1)) * (std::sqrt(0.5f) / std::hypot(newer, older));
}

/// Folds the sound for each counter once, and matches the fold with that counter's sequence in every lap, at the
/// delays a whole number of slots from `peak`.
Searcher::Counters Searcher::correlateCounters(std::span<const float> sound, int newestFrame, int episode, int peak) {
    if (_counterEpisode != episode) {
        _counterEpisode = episode;
        _delayedSequences.clear();
        _advancedSequences.clear();
        for (int lap = 0; lap < LAPS; ++lap) {
            _delayedSequences.push_back(delayedCounterSequence(episode, lap));
            _advancedSequences.push_back(advancedCounterSequence(episode, lap));
        }
    }
    const Spectrum delayedFold = fold(sound, newestFrame, SLOT);
    const Spectrum advancedFold = fold(sound, newestFrame, -SLOT);
    const SlotTurns turns(peak);
    Counters counters;
    for (int lap = 0; lap < LAPS; ++lap) {
        counters.delayedProducts.push_back(normalisedProduct(delayedFold, _delayedSequences[lap]));
        counters.advancedProducts.push_back(normalisedProduct(advancedFold, _advancedSequences[lap]));
        counters.delayed.push_back(atSlotsFrom(counters.delayedProducts.back(), turns));
        counters.advanced.push_back(atSlotsFrom(counters.advancedProducts.back(), turns));
    }
    // The samples of each frame in the fold, the newest first, and then the share of all that lies in frames older
    // than each.
    const int length = static_cast<int>(sound.size());
    const int newest = newestFrame + (length - 1 - newestFrame) / FRAME * FRAME;
    for (int start = newest, older = length; start > -FRAME; start -= FRAME) {
        older -= std::min(start + FRAME, length) - std::max(start, 0);
        counters.olderShares.push_back(static_cast<float>(older) / static_cast<float>(length));
    }
    return counters;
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

void Searcher::reveal(Counters& counters, int lap) {
    counters.delayed[lap] = _everyDelay.inverse(counters.delayedProducts[lap]);
    counters.advanced[lap] = _everyDelay.inverse(counters.advancedProducts[lap]);
}

Searcher::Correlation Searcher::correlate(Spectrum folded, const Spectrum& sequence, AnalyticFft& fft) {
    return fft.inverse(normalisedProduct(std::move(folded), sequence));
}

/// The correlation that `product` gives at the delays a whole number of slots from `turns`'s, and nothing elsewhere.
Searcher::Correlation Searcher::atSlotsFrom(const Spectrum& product, const SlotTurns& turns) {
    Spectrum slots(SLOTS);
    for (int k = 0; k < SLOTS; ++k) {
        Complex sum = 0;
        for (int frequency = k, m = 0; frequency < std::ssize(product); frequency += SLOTS, ++m) {
            sum += timesConjugate(product[frequency], turns.coarse[m]);
        }
        slots[k] = timesConjugate(sum, turns.fine[k]);
    }
    const std::vector<Complex> values = _everySlot.inverse(std::move(slots));
    Correlation correlation(FRAME);
    for (int j = 0; j < SLOTS; ++j) {
        correlation[turns.residue + j * SLOT] = values[j];
    }
    return correlation;
}

}  // namespace platform::mark
