#include "platform/detector/receiver/DirectSound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::mark {
namespace {

/// How strong a path ahead of the strongest must be to be the direct sound in a search, in multiples of chance's mean
/// power, which a single delay's chance passes with odds of e^-power: over the 2400 delays of DIRECT_REACH, once in
/// 74 000 searches.
constexpr float DIRECT_POWER = 19;
/// A living room's strongest reflections come within this of the direct sound, where a faint mark's direct sound,
/// 9 dB under the reverberation, stands at 15 to 20 times chance. Over these 300 delays chance passes NEAR_POWER once
/// in 11 000 searches, and puts the time out by 25 ms at most.
constexpr int NEAR_REACH = RATE * 25 / 1000;
constexpr float NEAR_POWER = 15;
/// Anything weaker ahead of the strongest path may be its own ringing, under tonal music: a programme whose harmonics
/// leave the mark heard only between them rings at a quarter of the strongest path's power and more, but as strongly
/// on either side of the path that rings. So the direct sound must have a share of the strongest path's power, and
/// stand stronger by `mirrored`, in power, than what lies as far after the strongest path as it lies ahead: by either
/// of these pairs. A direct sound 2.3 dB under an echo, at 0.59 of its power, reads as low as 0.4 of it in a search's
/// noise; one 4 dB under a reflection, at 0.39, as low as 0.25, but six to nine times what lies as far after it. A
/// path ahead that the counters, taken in after the strongest path was chosen, show stronger than it is no ringing of
/// it, whatever reverberation lies as far after it.
struct Standing {
    float share;
    float mirrored;
};
constexpr std::array DIRECT_STANDINGS = {Standing{0.35f, 2}, Standing{0.2f, 5}, Standing{1, 0}};

/// The followed sound is matched again every two seconds, each time with all of it: over 1800 matchings an hour,
/// chance would pass the search's powers far more often than in the few searches that find a timeline. These pass a
/// single delay's chance with odds of e^-24 and e^-21, over DIRECT_REACH and NEAR_REACH together 3.2e-7 of the time:
/// once in 1700 hours of following, were the matchings independent, and far less often, as those within FORGETTING of
/// each other share most of their sound. A direct sound at the search's least, heard for twice as long, stands at 30
/// to 38 times chance.
constexpr DirectPowers FOLLOWED_POWERS{.near = 21, .far = 24};
/// The followed sound counts for less as it grows older, by e over this many of the mark's samples, so that the
/// paths of a phone that has been moved take over within minutes.
constexpr double FORGETTING = 120.0 * RATE;

/// A lead that the followed sound shows under this share of the strongest path's power, half the least share that a
/// direct sound needs, was chance's or ringing's in the search that took it.
constexpr float NO_PATH_SHARE = 0.1f;

/// One of the mark's sequences, as its share of the mark weighs it.
Spectrum weighed(Spectrum sequence, float share) {
    const float amplitude = std::sqrt(share);
    std::ranges::for_each(sequence, [amplitude](Complex& bin) { bin *= amplitude; });
    return sequence;
}

/// The mean power of a chance match, from the half of the frame furthest from the strongest path.
float chancePower(std::span<const Complex> response, int peak) {
    float sum = 0;
    for (int delay = peak + FRAME / 4; delay < peak + 3 * FRAME / 4; ++delay) {
        sum += std::norm(response[wrap(delay)]);
    }
    return sum / (FRAME / 2);
}

}  // namespace

DirectPowers searchedDirectPowers() {
    return {.near = NEAR_POWER, .far = DIRECT_POWER};
}

int leadOver(std::span<const Complex> response, int peak, float chance, DirectPowers least) {
    const auto power = [&](int delay) { return std::norm(response[wrap(delay)]) / chance; };
    const auto around = [&](int delay) { return power(delay - 1) + power(delay) + power(delay + 1); };
    const auto isPath = [&](int lead) {
        const int delay = peak - lead;
        if (power(delay) < (lead <= NEAR_REACH ? least.near : least.far)) {
            return false;
        }
        const float share = power(delay) / power(peak);
        const float mirrored = around(delay) / around(2 * peak - delay);
        return std::ranges::any_of(DIRECT_STANDINGS, [&](const Standing& standing) {
            return share >= standing.share && mirrored >= standing.mirrored;
        });
    };
    int lead = DIRECT_REACH;
    while (lead > 0 && !isPath(lead)) {
        --lead;
    }
    return lead;
}

DirectSound::DirectSound(int episode)
    : _episode(episode),
      _unturned(FRAME),
      _delayed(FRAME),
      _advanced(FRAME),
      _products(FRAME / 2 + 1),
      _fft(FRAME),
      _everyDelay(FRAME) {}

void DirectSound::hear(std::span<const float> sound, std::int64_t position) {
    // The sound may run from one lap into the next, where the counters change.
    for (std::int64_t at = 0, length = std::ssize(sound); at < length;) {
        const std::int64_t from = position + at;
        const int lap = lapOf(from / FRAME);
        if (lap != _lap) {
            gather();
            _lap = lap;
            // The id is delayed by the episode's slot.
            Spectrum id = idSequence();
            for (int bin = 0; bin < std::ssize(id); ++bin) {
                const double turns = static_cast<double>(wrap(std::int64_t{bin} * _episode * SLOT)) / FRAME;
                id[bin] *= std::polar(std::sqrt(ID_SHARE), static_cast<float>(-2 * std::numbers::pi * turns));
            }
            _unturnedSequence = weighed(pilotSequence(), PILOT_SHARE);
            std::ranges::transform(_unturnedSequence, id, _unturnedSequence.begin(), std::plus());
            _delayedSequence = weighed(delayedCounterSequence(_episode, lap), COUNTERS_SHARE / 2);
            _advancedSequence = weighed(advancedCounterSequence(_episode, lap), COUNTERS_SHARE / 2);
        }
        const std::int64_t lapEnd = lap == LAPS - 1 ? from + length : (lap + 1LL) * SLOTS * FRAME;
        const std::int64_t count = std::min(lapEnd - from, length - at);
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t place = from + i;
            const float sample = sound[at + i];
            const std::int64_t turn = place / FRAME * SLOT;
            _unturned[wrap(place)] += sample;
            _delayed[wrap(place - turn)] += sample;
            _advanced[wrap(place + turn)] += sample;
        }
        _folded += count;
        at += count;
    }
}

void DirectSound::gather() {
    if (_folded == 0) {
        return;
    }
    const auto kept = static_cast<float>(std::exp(-static_cast<double>(_folded) / FORGETTING));
    std::ranges::for_each(_products, [kept](Complex& bin) { bin *= kept; });
    _heard = _heard * kept + static_cast<double>(_folded);
    for (auto [fold, sequence] : {std::pair{&_unturned, &_unturnedSequence}, std::pair{&_delayed, &_delayedSequence},
                                  std::pair{&_advanced, &_advancedSequence}}) {
        const Spectrum spectrum = _fft.forward(*fold);
        for (int bin = 0; bin < std::ssize(_products); ++bin) {
            _products[bin] += timesConjugate(spectrum[bin], (*sequence)[bin]);
        }
        std::ranges::fill(*fold, 0.0f);
    }
    _folded = 0;
}

int DirectSound::lead(int taken) {
    gather();
    const std::vector<Complex> response = _everyDelay.inverse(_products);
    const auto strongest = std::ranges::max_element(response, {}, [](Complex match) { return std::norm(match); });
    // Delays past the middle of the frame lie ahead of the followed path.
    const int at = static_cast<int>(strongest - response.begin());
    const int peak = at < FRAME / 2 ? at : at - FRAME;
    const float chance = chancePower(response, peak);
    if (!(chance > 0)) {
        return taken;
    }
    // The followed path is one of the room's, so the direct sound comes no later: where a later path has come to match
    // more strongly and nothing stands out ahead of it, the followed path is the direct sound.
    const int found = std::max(leadOver(response, peak, chance, FOLLOWED_POWERS) - peak, 0);
    float there = 0;
    for (int delay = -taken - 1; delay <= -taken + 1; ++delay) {
        there = std::max(there, std::norm(response[wrap(delay)]));
    }
    return found >= taken || there < NO_PATH_SHARE * std::norm(response[wrap(peak)]) ? found : taken;
}

}  // namespace platform::mark
