#include "platform/detector/receiver/Searcher.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numbers>
#include <numeric>
#include <utility>

namespace platform::mark {

namespace {

// Powers, as multiples of the mean.
constexpr float GLIMPSE_POWER = 12;
constexpr float PILOT_POWER = 13.5f;

// Scores, in standard deviations: each is divided by the spread of the others, so that chance's are normal with a
// deviation of 1. The pilot picks a single pace and delay of all that it tries, so that the id and the counters are
// tested at one hypothesis a search however many paces there are; chance often passes the pilot's threshold, which
// saves work rather than guards.
//
// Any episode: the id is the best of 1023 slots, and the counter the best of the 8192 frames of every lap, which
// stands higher by the 0.345 that keeps the odds of the best of SLOTS values for a single lap. By calculation, chance's
// best id passes ID_SCORE 39 % of the time, its best counter ANY.counter 2.1e-5 of the time, and all the scores pass
// together 4.9e-7 of the time.
//
// The followed episode, tried first once a timeline has been followed: its id is one hypothesis, and the counter the
// best of the 1024 frames of the lap that the timeline had reached, or of 2048 with the neighbour that it had come
// near. The counter alone guards that episode's sound from another lap, whose id is the mark's: chance's best of 1024
// passes FOLLOWED_LAP.counter 1.9e-5 of the time, and of 2048 FOLLOWED_LAPS.counter 2.2e-5, as often as any episode's
// best counter. Where the id is chance's too, in unmarked sound or another episode's, both pass together 2.2e-7 and
// 3.1e-7 of the time.
//
// At a search and a half a listen, 10 800 an hour, chance passes once in 190 hours of unmarked sound before anything
// has been followed, and once in 130 hours after (116 near a lap's end), if searches were independent; those of one
// listen, and of the next, share most of their sound. The margin over the rest of the lap lowers all of these.
constexpr float ID_SCORE = 3.3f;
constexpr Searcher::Thresholds ANY{.counter = 5.5f + 0.345f, .joint = 9.8f + 0.345f};
static_assert(LAPS == 8, "the counter's scores allow for eight laps");
constexpr Searcher::Thresholds FOLLOWED_LAP{.counter = 5.5f, .joint = 8};
constexpr Searcher::Thresholds FOLLOWED_LAPS{.counter = 5.6f, .joint = 8};
/// The followed lap's neighbour is tried too where the timeline had come within this many frames of it: a seek of a
/// few minutes, or a loss as long, may have crossed into it.
constexpr int CROSSING = SLOTS / 8;
constexpr float COUNTER_MARGIN = 1.5f;

/// The pieces of the sound, in samples, that are weighed by how much of the pilot each holds.
constexpr int WEIGHED_PIECE = RATE / 2;

/// How far ahead of the strongest path the direct sound is looked for: a second loudspeaker can lag by this much.
constexpr int DIRECT_REACH = RATE * 200 / 1000;
/// How strong a path ahead of the strongest must be to be the direct sound, in multiples of chance's mean power, which
/// a single delay's chance passes with odds of e^-power: over the 2400 delays of DIRECT_REACH, once in 74 000 searches.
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
/// noise; one 4 dB under a reflection, at 0.39, as low as 0.25, but six to nine times what lies as far after it.
struct Standing {
    float share;
    float mirrored;
};
constexpr std::array DIRECT_STANDINGS = {Standing{0.35f, 2}, Standing{0.2f, 5}};
/// How far after the strongest path the room's reverberation is gathered: a living room's dies away by 60 dB in 0.7 s.
constexpr int LATE_REACH = RATE * 400 / 1000;
/// Delays on either side over which the room's power is averaged.
constexpr int SMOOTHING = 64;
/// The most that any path counts for in that average, in multiples of the mean power.
constexpr float PATH_CAP = 4;
/// How far a single path must pass the most that chance reaches in half a frame, in multiples of chance's mean power,
/// so that chance passes it in the gathered delays, a third as many, once in some fifteen searches: e^-2 of 0.44.
constexpr float SINGLE_MARGIN = 2;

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

}  // namespace

/// How the sound reaches the microphone, as far as the sequences known so far show it.
struct Searcher::Channel {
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

    /// The spectrum by whose conjugate a product is multiplied to gather a match over every path: the response at
    /// each delay, weighed by how much of its power is the room's (a matched filter for a noisy estimate). Single
    /// strong paths stand out by themselves; the reverberation's many weak ones only in the power averaged over the
    /// delays around, in which no path counts for more than PATH_CAP. Each stands out only as far as it passes all
    /// that chance reaches in the half of the frame furthest from the strongest path, where the room is silent: the
    /// programme colours chance, and the matches of neighbouring delays with it.
    Spectrum paths(AnalyticFft& everyDelay) const {
        const int peak = strongest(response);
        std::vector<float> powers(FRAME);
        std::vector<float> averaged(FRAME);
        float sum = 0;
        for (int delay = peak - SMOOTHING; delay < peak + FRAME - SMOOTHING; ++delay) {
            powers[wrap(delay)] = power(delay);
            sum += std::min(powers[wrap(delay)], PATH_CAP);
            if (delay > peak + SMOOTHING) {
                sum -= std::min(power(delay - 2 * SMOOTHING - 1), PATH_CAP);
            }
            if (delay >= peak + SMOOTHING) {
                averaged[wrap(delay - SMOOTHING)] = sum / (2 * SMOOTHING + 1);
            }
        }
        const auto farthest = [&](const std::vector<float>& values) {
            float most = 0;
            for (int delay = peak + FRAME / 4; delay < peak + 3 * FRAME / 4; ++delay) {
                most = std::max(most, values[wrap(delay)]);
            }
            return most;
        };
        const float chance = chancePower(peak);
        const float singleChance = farthest(powers) + SINGLE_MARGIN * chance;
        const float averageChance = farthest(averaged);
        std::vector<Complex> weighed(FRAME);
        for (int delay = peak - DIRECT_REACH; delay <= peak + LATE_REACH; ++delay) {
            const int at = wrap(delay);
            const float single = powers[at] > singleChance ? powers[at] - chance : 0;
            const float room = std::max({averaged[at] - averageChance, single, 0.0f});
            weighed[at] = room / (room + chance) * response[at];
        }
        // The forward transform, by way of the inverse: the conjugate of the inverse of the conjugate.
        std::ranges::for_each(weighed, [](Complex& value) { value = std::conj(value); });
        Spectrum spectrum = everyDelay.inverse(std::move(weighed));
        spectrum.resize(FRAME / 2 + 1);
        std::ranges::for_each(spectrum, [](Complex& value) { value = std::conj(value); });
        return spectrum;
    }

    /// The paths, as `paths` gives them, counted from the delay `peak`.
    Spectrum pathsFrom(int peak, AnalyticFft& everyDelay) const {
        Spectrum spectrum = paths(everyDelay);
        for (int bin = 0; bin < std::ssize(spectrum); ++bin) {
            const double turns = static_cast<double>(wrap(std::int64_t{bin} * peak)) / FRAME;
            spectrum[bin] *= std::polar(1.0f, static_cast<float>(2 * std::numbers::pi * turns));
        }
        return spectrum;
    }

    /// The mean power of a chance match, from the half of the frame furthest from the strongest path.
    float chancePower(int peak) const {
        float sum = 0;
        for (int delay = peak + FRAME / 4; delay < peak + 3 * FRAME / 4; ++delay) {
            sum += power(delay);
        }
        return sum / (FRAME / 2);
    }

    /// How long before `peak` the first path arrives: the earliest strong enough, and clear of what lies as far after
    /// the strongest path, as ringing is not.
    int leadOver(int peak) const {
        const auto around = [&](int delay) { return power(delay - 1) + power(delay) + power(delay + 1); };
        const auto isPath = [&](int lead) {
            const int delay = peak - lead;
            if (power(delay) < (lead <= NEAR_REACH ? NEAR_POWER : DIRECT_POWER)) {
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
};

namespace {

struct Choice {
    int slot = 0;
    float score = 0;
    /// Over the next best slot.
    float margin = 0;
};

/// The root mean square of all the scores but the one at `index`: chance's spread, where that one is the mark's.
float spreadBeside(const std::vector<float>& scores, int index) {
    const float all = std::inner_product(scores.begin(), scores.end(), scores.begin(), 0.0f);
    return std::sqrt(std::max(all - scores[index] * scores[index], 0.0f) / static_cast<float>(scores.size()));
}

/// The best of `scores`, against the spread of the others, and its margin over the next best of its lap of SLOTS.
Choice choose(std::vector<float> scores) {
    const auto best = std::ranges::max_element(scores);
    const int index = static_cast<int>(best - scores.begin());
    const float deviation = spreadBeside(scores, index);
    if (deviation == 0) {
        return {};
    }
    const float top = std::exchange(*best, 0);
    const auto lap = std::span(scores).subspan(index / SLOTS * SLOTS, SLOTS);
    return {index, top / deviation, (top - std::ranges::max(lap)) / deviation};
}

/// The score at `index`, against the spread of the others.
float scoreOf(const std::vector<float>& scores, int index) {
    const float deviation = spreadBeside(scores, index);
    return deviation > 0 ? scores[index] / deviation : 0;
}

}  // namespace

Searcher::Searcher()
    : _fft(FRAME),
      _splitFft(FRAME),
      _everyDelay(FRAME),
      _everyOtherDelay(FRAME / 2),
      _everySlot(SLOTS),
      _pilot(pilotSequence()),
      _splitPilot(FRAME / 2),
      _id(idSequence()),
      _sampleTurns(FRAME / 2),
      _folded(FRAME) {
    for (int bin = 0; bin < FRAME / 2; ++bin) {
        _splitPilot.real[bin] = _pilot[bin].real();
        _splitPilot.imaginary[bin] = _pilot[bin].imag();
        const Complex turn = std::polar(1.0f, static_cast<float>(2 * std::numbers::pi * bin / FRAME));
        _sampleTurns.real[bin] = turn.real();
        _sampleTurns.imaginary[bin] = turn.imag();
    }
}

struct Searcher::Glimpse {
    double pace;
    /// The stretch folded at that pace, times the conjugate of the pilot, by frequency below FRAME / 2, with a mean
    /// power of 1.
    SplitComplex product;
    /// The pilot's match at each delay of an even number of samples.
    SplitComplex matches;
    /// Their powers, the strongest of them, and where.
    std::vector<float> powers;
    float strongest = 0;
    int at = 0;

    /// The most power within two delays of `at`, which lie two samples apart: a pace two steps away moves the mark by
    /// two steps' drift, some three samples, where the mark is heard only at one end of the stretch.
    static float near(const std::vector<float>& powers, int at) {
        const int count = static_cast<int>(powers.size());
        float most = 0;
        for (int offset = -2; offset <= 2; ++offset) {
            most = std::max(most, powers[(at + offset + count) % count]);
        }
        return most;
    }
    float near(int delay) const { return near(powers, delay); }
};

/// What the pilot and the id show of a stretch, before an episode is chosen.
struct Searcher::Heard {
    Stretch stretch;
    double pace;
    /// At that pace, and weighed by how much of the pilot each piece holds.
    std::vector<float> sound;
    /// As the pilot alone shows it.
    Channel channel;
    Spectrum idProduct;
    /// The id's match at each slot, gathered over every path.
    std::vector<float> idScores;
};

struct Searcher::Reading {
    int episode;
    Channel channel;
    int peak;
    int newestFrame;
    Counters counters;
};

Searcher::Frames Searcher::Frames::near(const Timeline& followed, double heard) {
    const double reached = std::floor(followed.positionAt(heard) / FRAME);
    const int frame = static_cast<int>(std::clamp(reached, 0.0, LAPS * SLOTS - 1.0));
    const int lap = frame / SLOTS;
    const int neighbour = frame % SLOTS < CROSSING ? lap - 1 : frame % SLOTS >= SLOTS - CROSSING ? lap + 1 : -1;
    if (neighbour < 0 || neighbour >= LAPS) {
        return {lap * SLOTS, SLOTS};
    }
    return {std::min(lap, neighbour) * SLOTS, 2 * SLOTS};
}

std::optional<Timeline> Searcher::search(const Stretch& stretch, double maxDrift,
                                         const std::optional<Timeline>& followed) {
    std::optional<Glimpse> found = findPace(stretch, maxDrift);
    return found ? searchGlimpsed(stretch, std::move(*found), followed) : std::nullopt;
}

std::optional<Timeline> Searcher::searchAtPace(const Stretch& stretch, double pace,
                                               const std::optional<Timeline>& followed) {
    return searchGlimpsed(stretch, glimpse(stretch, pace), followed);
}

std::optional<Timeline> Searcher::searchGlimpsed(const Stretch& stretch, Glimpse glimpse,
                                                 const std::optional<Timeline>& followed) {
    const std::optional<Heard> heard = hear(stretch, std::move(glimpse));
    if (!heard) {
        return std::nullopt;
    }
    std::optional<Reading> reading;
    if (followed) {
        reading = read(*heard, followed->episode);
        if (std::optional<Timeline> found = decideFollowed(*heard, *reading, *followed)) {
            return found;
        }
    }
    const Choice episode = choose(heard->idScores);
    // Written so that a score that is not a number passes nothing.
    if (!(episode.score >= ID_SCORE) || episode.slot < FIRST_EPISODE) {
        return std::nullopt;
    }
    if (!reading || reading->episode != episode.slot) {
        reading = read(*heard, episode.slot);
    }
    return decide(*heard, *reading, Frames{}, episode.score, ANY);
}

/// Reads the followed episode's frames near where the timeline had reached.
std::optional<Timeline> Searcher::decideFollowed(const Heard& heard, const Reading& reading, const Timeline& followed) {
    const Stretch& stretch = heard.stretch;
    const Frames frames = Frames::near(followed, stretch.end());
    const float idScore = scoreOf(heard.idScores, followed.episode);
    return decide(heard, reading, frames, idScore, frames.count > SLOTS ? FOLLOWED_LAPS : FOLLOWED_LAP);
}

/// Finds the channel from the pilot at the glimpse's pace, and matches the id at every slot.
std::optional<Searcher::Heard> Searcher::hear(const Stretch& stretch, Glimpse glimpse) {
    // Chance glimpses the pilot in most stretches, and most of those stop at the delays between the glimpse's.
    const SplitComplex between = matchesBetween(glimpse);
    std::vector<float> powers;
    const int at = strongest(between, powers);
    if (std::max(glimpse.strongest, powers[at]) < PILOT_POWER) {
        return std::nullopt;
    }
    // Those and the glimpse's are the match at every delay.
    std::vector<Complex> response(FRAME);
    for (int delay = 0; delay < FRAME / 2; ++delay) {
        response[2 * delay] = {glimpse.matches.real[delay], glimpse.matches.imaginary[delay]};
        response[2 * delay + 1] = {between.real[delay], between.imaginary[delay]};
    }
    Channel channel{std::move(response), PILOT_SHARE};
    const double pace = glimpse.pace;
    const Spectrum pilotPaths = channel.paths(_everyDelay);
    Heard heard{.stretch = stretch,
                .pace = pace,
                .sound = weighByPilot(stretch.atPace(pace), pilotPaths),
                .channel = std::move(channel)};
    heard.idProduct = normalisedProduct(fold(heard.sound), _id);
    const Correlation idOverPaths = overPaths(heard.idProduct, pilotPaths);
    heard.idScores.resize(SLOTS);
    std::ranges::transform(idOverPaths, heard.idScores.begin(), [](Complex match) { return match.real(); });
    return heard;
}

/// Takes `episode`'s id into the channel, and matches that episode's counters through it.
Searcher::Reading Searcher::read(const Heard& heard, int episode) {
    Channel channel = heard.channel;
    const Correlation id = _everyDelay.inverse(heard.idProduct);
    channel.refine([&](int delay, int slot) { return id[wrap(delay + slot * SLOT)]; }, episode, ID_SHARE);
    const int peak = strongest(channel.response);
    const int last = static_cast<int>(heard.sound.size()) - 1;
    const int newestFrame = last - wrap(last - peak);
    Counters counters = correlateCounters(heard.sound, newestFrame, episode, channel.paths(_everyDelay));
    return {episode, std::move(channel), peak, newestFrame, std::move(counters)};
}

/// The best of `frames` as the reading's, if it passes the thresholds.
std::optional<Timeline> Searcher::decide(const Heard& heard, const Reading& reading, Frames frames, float idScore,
                                         Thresholds least) {
    std::vector<float> frameScores(frames.count);
    for (int i = 0; i < frames.count; ++i) {
        frameScores[i] = reading.counters.match(frames.first + i).real();
    }
    const Choice frame = choose(std::move(frameScores));
    // Written so that a score that is not a number passes nothing.
    const bool passes =
        frame.score >= least.counter && frame.margin >= COUNTER_MARGIN && idScore + frame.score >= least.joint;
    if (!passes) {
        return std::nullopt;
    }
    Channel channel = reading.channel;
    refineByCounters(channel, reading.counters, frames.first + frame.slot);
    const Stretch& stretch = heard.stretch;
    return Timeline{.episode = reading.episode,
                    .heard = stretch.middle(),
                    .position = static_cast<double>(frames.first + frame.slot) * FRAME - reading.newestFrame +
                                stretch.seconds() / 2 * INPUT_RATE * heard.pace,
                    .pace = heard.pace,
                    .lead = channel.leadOver(reading.peak),
                    .paths = channel.pathsFrom(reading.peak, _everyDelay)};
}

/// Weighs each piece of the sound by how much of the mark it holds, as its match with the pilot through the channel
/// shows: where the mark comes and goes, as in pauses and under notes that die away, the pieces that hold it count
/// most. Each piece's match is chance's as much as the mark's, so the weights are drawn towards their mean by as much
/// as their spread is chance's: where the mark is as strong throughout, every piece counts alike.
std::vector<float> Searcher::weighByPilot(std::vector<float> sound, const Spectrum& paths) {
    Spectrum through(_pilot.size());
    std::ranges::transform(_pilot, paths, through.begin(), std::multiplies());
    const std::vector<float> expected = _fft.inverse(through);
    struct Piece {
        float amplitude;
        /// Of the amplitude's estimate, from chance alone, and of chance in each sample.
        float variance;
        float noise;
    };
    std::vector<Piece> pieces;
    const auto length = std::ssize(sound);
    for (std::ptrdiff_t start = 0; start < length; start += WEIGHED_PIECE) {
        double match = 0;
        double mark = 0;
        double energy = 0;
        const std::ptrdiff_t end = std::min(start + WEIGHED_PIECE, length);
        for (std::ptrdiff_t i = start; i < end; ++i) {
            const float pilot = expected[wrap(i)];
            match += sound[i] * pilot;
            mark += pilot * pilot;
            energy += sound[i] * sound[i];
        }
        const auto noise = static_cast<float>(energy / static_cast<double>(end - start));
        pieces.push_back({static_cast<float>(match / mark), noise / static_cast<float>(mark), noise});
    }
    const auto count = static_cast<float>(pieces.size());
    float mean = 0;
    float chance = 0;
    for (const Piece& piece : pieces) {
        mean += piece.amplitude / count;
        chance += piece.variance / count;
    }
    float spread = 0;
    for (const Piece& piece : pieces) {
        spread += (piece.amplitude - mean) * (piece.amplitude - mean) / count;
    }
    // Where no path stands out of chance, no piece holds any of the pilot through the channel, and the mean is not a
    // number.
    if (!(mean > 0 && spread > 0)) {
        return sound;
    }
    const float kept = std::max(spread - chance, 0.0f) / spread;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const float weight = piece.noise > 0 ? std::max(mean + kept * (piece.amplitude - mean), 0.0f) / piece.noise : 0;
        const auto first = sound.begin() + static_cast<std::ptrdiff_t>(i) * WEIGHED_PIECE;
        std::for_each(first, first + std::min<std::ptrdiff_t>(WEIGHED_PIECE, sound.end() - first),
                      [weight](float& sample) { sample *= weight; });
    }
    return sound;
}

/// The pace at which the pilot stands out most, if it does at all: first among paces two steps apart, each of which
/// loses a little of the pilot at the paces between, then at the one between the best and whichever neighbour matches
/// more where the best's strongest path lies. The coarse paces lie on the even steps or on the odd, whichever needs
/// fewer of them to come within a step of every drift allowed.
std::optional<Searcher::Glimpse> Searcher::findPace(const Stretch& stretch, double maxDrift) {
    const double step = PACE_STEP_SECONDS / stretch.seconds();
    const auto paceOf = [step](int i) { return NOMINAL_PACE * (1 + i * step); };
    const double outermost = std::max(maxDrift / step - 1, 0.0);
    const int evenReach = 2 * static_cast<int>(std::ceil(outermost / 2));
    const int oddReach = 2 * static_cast<int>(std::ceil((outermost - 1) / 2)) + 1;
    const int reach = std::min(oddReach, evenReach);
    std::optional<Glimpse> best;
    int bestStep = 0;
    // How the neighbours of the best coarse pace match near its strongest path, if they were tried.
    std::optional<float> below;
    std::optional<float> above;
    // The powers of the pace tried last, unless that is the best.
    std::vector<float> previous;
    for (int i = -reach; i <= reach; i += 2) {
        Glimpse next = glimpse(stretch, paceOf(i));
        if (best && bestStep == i - 2) {
            above = next.near(best->at);
        }
        if (!best || next.strongest > best->strongest) {
            if (best) {
                below = Glimpse::near(bestStep == i - 2 ? best->powers : previous, next.at);
            }
            above.reset();
            best = std::move(next);
            bestStep = i;
        } else {
            previous = std::move(next.powers);
        }
    }
    const int coarse = bestStep;
    for (const int side : {-1, 1}) {
        // At either end of the coarse paces, both sides are tried.
        if (below && above && (side < 0) != (*below > *above)) {
            continue;
        }
        if (Glimpse next = glimpse(stretch, paceOf(coarse + side)); next.strongest > best->strongest) {
            best = std::move(next);
        }
    }
    if (!(best->strongest > GLIMPSE_POWER)) {
        return std::nullopt;
    }
    return best;
}

/// The stretch folded at `pace`, and the pilot's match with it at every other delay.
Searcher::Glimpse Searcher::glimpse(const Stretch& stretch, double pace) {
    // Without a turn, every frame lands in the same place, so the samples need not be kept.
    std::ranges::fill(_folded, 0.0f);
    stretch.forEachAtPace(pace, [&](std::size_t at, float sample) { _folded[at & (FRAME - 1)] += sample; });
    // The top bin, which the transform of half the size would fold onto the first, lies above the pilot's band.
    Glimpse glimpse{.pace = pace, .product = _splitFft.forward(_folded)};
    const float power = multiplyByConjugate(glimpse.product, _splitPilot);
    scale(glimpse.product, power > 0 ? 1 / std::sqrt(power) : 0);
    _everyOtherDelay.inverse(glimpse.product, glimpse.matches);
    glimpse.at = strongest(glimpse.matches, glimpse.powers);
    glimpse.strongest = glimpse.powers[glimpse.at];
    return glimpse;
}

/// The pilot's match at the odd delays, which the glimpse passed over.
SplitComplex Searcher::matchesBetween(const Glimpse& glimpse) {
    // Turned as by a delay of one sample.
    SplitComplex turned = glimpse.product;
    multiply(turned, _sampleTurns);
    SplitComplex between;
    _everyOtherDelay.inverse(turned, between);
    return between;
}

Complex Searcher::Counters::match(int frame) const {
    return mixed(frame, [&](int lap, int slot) { return delayed[lap][slot] + advanced[lap][(SLOTS - slot) % SLOTS]; });
}

Complex Searcher::Counters::mixed(int frame, const auto& ofLap) const {
    const int lap = frame / SLOTS;
    const int slot = frame % SLOTS;
    const float older = lap > 0 && slot < std::ssize(olderShares) ? olderShares[slot] : 0;
    if (older == 0) {
        return ofLap(lap, slot) * std::sqrt(0.5f);
    }
    const float newer = 1 - older;
    return (newer * ofLap(lap, slot) + older * ofLap(lap - 1, slot)) * (std::sqrt(0.5f) / std::hypot(newer, older));
}

/// Takes the counters of `frame` into the channel, so that the weaker paths ahead of the strongest stand out more
/// clearly.
void Searcher::refineByCounters(Channel& channel, const Counters& counters, int frame) {
    const int lap = frame / SLOTS;
    std::array<Correlation, 2> delayed;
    std::array<Correlation, 2> advanced;
    for (int back = 0; back < 2 && back <= lap; ++back) {
        delayed[back] = _everyDelay.inverse(counters.delayedProducts[lap - back]);
        advanced[back] = _everyDelay.inverse(counters.advancedProducts[lap - back]);
    }
    channel.refine(
        [&](int delay, int) {
            const Complex early = counters.mixed(
                frame, [&](int which, int slot) { return delayed[lap - which][wrap(delay + slot * SLOT)]; });
            const Complex late = counters.mixed(
                frame, [&](int which, int slot) { return advanced[lap - which][wrap(delay - slot * SLOT)]; });
            return early + late;
        },
        frame % SLOTS, COUNTERS_SHARE);
}

/// Folds the sound for each counter once, and matches the fold with that counter's sequence in every lap, over every
/// path of the channel.
Searcher::Counters Searcher::correlateCounters(std::span<const float> sound, int newestFrame, int episode,
                                               const Spectrum& paths) {
    const Sequences& sequences = sequencesOf(episode);
    const Spectrum delayedFold = fold(sound, newestFrame, SLOT);
    const Spectrum advancedFold = fold(sound, newestFrame, -SLOT);
    Counters counters;
    for (int lap = 0; lap < LAPS; ++lap) {
        counters.delayedProducts.push_back(normalisedProduct(delayedFold, sequences.delayed[lap]));
        counters.advancedProducts.push_back(normalisedProduct(advancedFold, sequences.advanced[lap]));
        counters.delayed.push_back(overPaths(counters.delayedProducts.back(), paths));
        counters.advanced.push_back(overPaths(counters.advancedProducts.back(), paths));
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

const Searcher::Sequences& Searcher::sequencesOf(int episode) {
    if (_sequences[0].episode == episode) {
        return _sequences[0];
    }
    std::swap(_sequences[0], _sequences[1]);
    if (_sequences[0].episode != episode) {
        _sequences[0] = {.episode = episode};
        for (int lap = 0; lap < LAPS; ++lap) {
            _sequences[0].delayed.push_back(delayedCounterSequence(episode, lap));
            _sequences[0].advanced.push_back(advancedCounterSequence(episode, lap));
        }
    }
    return _sequences[0];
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

Searcher::Correlation Searcher::overPaths(const Spectrum& product, const Spectrum& paths) {
    // A delay of whole slots turns each frequency by as much as the one a multiple of SLOTS away.
    Spectrum slots(SLOTS);
    for (int frequency = 0; frequency < std::ssize(product); ++frequency) {
        slots[frequency % SLOTS] += timesConjugate(product[frequency], paths[frequency]);
    }
    return _everySlot.inverse(std::move(slots));
}

}  // namespace platform::mark
