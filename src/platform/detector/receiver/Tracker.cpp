#include "platform/detector/receiver/Tracker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>

#include "platform/detector/receiver/Transforms.h"

namespace platform::mark {

namespace {

constexpr int REACH = Tracker::REACH;
using Matches = Tracker::Matches;

/// Heard samples in each piece of sound that is matched as it comes.
constexpr std::int64_t PIECE = INPUT_RATE / 2;
/// The stretches, in pieces, over which the newest pieces are weighed together: a mark of ordinary strength is
/// confirmed by the shorter soon after a change, a faint one by the longer.
constexpr std::array<std::size_t, 2> WINDOWS = {16, 48};

/// As a multiple of the mean power of a chance match of both counters. Chance's power at each of the 17 lags and 2
/// windows is exponential with a mean of 1, and passes MAX_IMBALANCE once in 5 tries: the best of those 34 passes
/// both tests 34 x e^-14 / 5 = 6e-6 of the time, once in some 25 hours of judging a timeline that has gone twice a
/// second, were the judgements independent; those of one window and the next share most of their sound.
constexpr float CONFIRMING_POWER = 14;
/// For the one hypothesis of the timeline where it stands, over the longer window: chance passes it, and the
/// imbalance, e^-11 / 5 = 3e-6 of the time.
constexpr float HELD_POWER = 11;
/// Where the timeline holds, the pilot matches with the counters' phase, and leans towards them by as many of chance's
/// deviations as both counters together stand out, sqrt(2 x power). It must lean at least half as far, less this
/// many: a timeline that holds misses that once in 2500 at HELD_POWER, and chance's sound, as after any seek but
/// one by whole frames, passes it once in 20.
/// Each counter alone leans towards the pilot by as many deviations as the pilot's amplitude, and must lean at least
/// half as far, less as many again: after a seek by whole frames, an echo as many slots late can match one counter of
/// the old timeline, and the pilot matches on, but the other counter is chance's.
constexpr float PILOT_SLACK = 1;
/// The most that the two counters may differ, against their sum, in power. After a seek an echo can match one alone.
constexpr float MAX_IMBALANCE = 0.25f;
/// The newest 1.5, 4 and 8 s, each where the window is more than twice as long, and the newer half of the window must
/// each bear out what the older pieces show of the counters: at least half as much as they predict there,
/// less 1.5 standard deviations of chance, which a timeline that holds misses once in 15 judgements at worst. Sound
/// from before a seek or the mark's end cannot confirm a timeline alone: without the stretches between, the longer
/// window's newer half, 12 s, would go on confirming a faint timeline for as long after a seek. A host that dies away
/// into noise misses them too, so they only hold a confirmation back.
constexpr std::array<std::size_t, 3> RECENT_PIECES = {3, 8, 16};
constexpr float RECENT_SLACK = 1.5f;

/// The newest pieces that `steady` judges, and the fewest in each half of a window whose drift corrects the pace.
constexpr std::size_t STEADY_PIECES = 3;
/// Where the newest pieces of a window alone match this well, as a multiple of chance's mean power, their best lag must
/// lie within STEADY_LAGS of the window's: a pace far out, as a search under a tune can leave it, moves the timeline
/// away from old pieces faster than they let it be corrected. Chance passes it at one of 17 lags once in 1300 tries.
/// The halves of a window must match as well for their lags to correct the pace.
constexpr float STEADY_POWER = 10;
constexpr int STEADY_LAGS = 1;

/// The newest part of the sound that must bear out a timeline found again by a search, in pieces, and by how many
/// standard deviations of chance for each counter: sound from before a seek cannot confirm the old timeline alone.
constexpr std::size_t LATELY = 3;
constexpr float LATELY_SCORE = 2;

/// A jump by whole frames leaves the pilot as it was and changes only the counters, which hold as much of the mark's
/// power and fade with it. Over the newest pieces, counters whose amplitude falls under half the pilot's, and this
/// many of chance's deviations under it, tell one. Where the timeline holds, the difference of the two amplitudes is
/// about normal with a deviation of 1, and passes GAP once in 3.5 million at each of 17 lags and 3 stretches: some
/// once in 70 000 judgements, twice a second, for lags and stretches that were independent; neighbouring lags and
/// the nested stretches are not.
constexpr std::array<std::size_t, 3> PILOT_RECENT = {4, 8, 16};
constexpr float GAP = 5;

/// The most that the followed pace may be corrected to, against the nominal, as a fraction.
constexpr double MAX_PACE_ERROR = 300e-6;
/// The most that the lag may drift over a window, in samples, in the line that the timeline is moved to. A search of
/// half a second can leave the pace out by 280 ppm, which drifts by 10 samples over the three seconds that the first
/// drift is measured in.
constexpr int MAX_LINE_DRIFT = 2 * REACH;

/// One frame of a sequence, gathered over the paths, with a mean power of 1 in the band, followed by as much of its
/// start as a match reads past the end.
std::vector<Complex> waveform(AnalyticFft& fft, Spectrum sequence, const Spectrum& paths) {
    if (!paths.empty()) {
        std::ranges::transform(sequence, paths, sequence.begin(), std::multiplies());
    }
    const float power = std::transform_reduce(sequence.begin(), sequence.end(), 0.0f, std::plus(),
                                              [](Complex bin) { return std::norm(bin); });
    std::vector<Complex> wave = fft.inverse(std::move(sequence));
    const float scale = power > 0 ? 1 / std::sqrt(power) : 0;
    std::ranges::for_each(wave, [scale](Complex& sample) { sample *= scale; });
    wave.resize(FRAME + 2 * REACH);
    std::copy_n(wave.begin(), 2 * REACH, wave.begin() + FRAME);
    return wave;
}

/// The paths but those a whole number of slots from the strongest, give or take SLOT_MARGIN samples. Through such a
/// path, a seek by as many frames matches both counters of the old timeline at once, one on the path and one on the
/// strongest, as a direct sound alone cannot.
Spectrum withoutWholeSlots(AnalyticFft& fft, Spectrum paths) {
    if (paths.empty()) {
        return paths;
    }
    constexpr int SLOT_MARGIN = 2;
    std::vector<Complex> delays = fft.inverse(std::move(paths));
    for (int delay = SLOT - SLOT_MARGIN; delay <= FRAME - SLOT + SLOT_MARGIN; ++delay) {
        const int off = (delay + SLOT_MARGIN) % SLOT;
        if (off <= 2 * SLOT_MARGIN) {
            delays[delay] = {};
        }
    }
    // The forward transform, by way of the inverse: the conjugate of the inverse of the conjugate.
    std::ranges::for_each(delays, [](Complex& value) { value = std::conj(value); });
    Spectrum spectrum = fft.inverse(std::move(delays));
    spectrum.resize(FRAME / 2 + 1);
    std::ranges::for_each(spectrum, [](Complex& value) { value = std::conj(value); });
    return spectrum;
}

/// How `sound` matches a sequence that turns by `turn` each frame, if it begins within REACH of `position`.
Matches match(std::span<const float> sound, std::int64_t position, const std::vector<Complex>& sequence, int turn) {
    Matches sums{};
    for (const float sample : sound) {
        const Complex* expected = &sequence[wrap(position - position / FRAME * turn - REACH)];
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

/// The sound and the sequences have all their power in the band.
float chanceOf(std::span<const float> sound) {
    constexpr float CHANCE_PER_ENERGY = (RATE / 2.0f) / (HIGH_HZ - LOW_HZ);
    return CHANCE_PER_ENERGY * std::inner_product(sound.begin(), sound.end(), sound.begin(), 0.0f);
}

/// How far `part` leans towards `whole`, in standard deviations of a chance match whose mean power is `chance`.
float lean(Complex part, Complex whole, float chance) {
    return whole == Complex() ? 0 : timesConjugate(part, whole).real() / std::abs(whole) / std::sqrt(chance / 2);
}

}  // namespace

Tracker::Sum Tracker::Sum::operator-(const Sum& other) const {
    return {delayed - other.delayed, advanced - other.advanced, pilot - other.pilot, chance - other.chance};
}

float Tracker::Sum::power() const {
    return chance > 0 ? std::norm(delayed + advanced) / (2 * chance) : 0;
}

Tracker::Tracker(const Timeline& timeline) : _timeline(timeline), _confirmedAt(timeline.heard) {
    AnalyticFft fft(FRAME);
    _timeline.paths = withoutWholeSlots(fft, std::move(_timeline.paths));
    _pilot = waveform(fft, pilotSequence(), _timeline.paths);
}

void Tracker::hear(const Stretch& stretch) {
    const double end = stretch.end();
    auto from = static_cast<std::int64_t>(std::max(_heardTo, static_cast<double>(stretch.start)));
    for (; from < end; from += PIECE) {
        const std::int64_t count = std::min<std::int64_t>(PIECE, static_cast<std::int64_t>(end) - from);
        hearPiece({stretch.samples.subspan(from - stretch.start, count), from});
    }
    _heardTo = std::max(_heardTo, end);
    while (_pieces.size() > WINDOWS.back()) {
        _pieces.pop_front();
    }
}

void Tracker::hearPiece(const Stretch& stretch) {
    const std::vector<float> sound = stretch.atPace(_timeline.pace);
    Piece piece{.start = static_cast<double>(stretch.start),
                .position = std::llround(_timeline.positionAt(static_cast<double>(stretch.start))),
                .chance = chanceOf(sound)};
    // The sound may run from one lap into the next, where the counters change.
    for (std::int64_t at = 0, length = std::ssize(sound); at < length;) {
        const std::int64_t from = piece.position + at;
        const int lap = lapOf(from / FRAME);
        const std::int64_t lapEnd = lap == LAPS - 1 ? from + length : (lap + 1LL) * SLOTS * FRAME;
        const std::int64_t count = std::min(lapEnd - from, length - at);
        const std::span<const float> part = std::span(sound).subspan(at, count);
        const LapSequences& counters = sequencesOf(lap);
        add(piece.delayed, match(part, from, counters.delayed, SLOT));
        add(piece.advanced, match(part, from, counters.advanced, -SLOT));
        add(piece.pilot, match(part, from, _pilot, 0));
        at += count;
    }
    _pieces.push_back(piece);
}

Tracker::Verdict Tracker::judge() {
    std::vector<Hypothesis> found = candidates();
    if (found.empty()) {
        return Verdict::UNSURE;
    }
    if (contradicted()) {
        return Verdict::GONE;
    }
    // The pace is measured whether or not the timeline is confirmed: one far out drifts over a window, which it must
    // not to confirm, and away from where the newest sound is matched.
    if (const std::optional<int> drift = driftOver(found.front()); drift && *drift != 0) {
        moveTo(lineThrough(found.front()));
        found = candidates();
    }
    auto confirms = std::ranges::find_if(
        found, [this](const Hypothesis& hypothesis) { return bears(hypothesis, CONFIRMING_POWER); });
    // The timeline where it stands is one hypothesis alone, which chance passes far less often than the best of all.
    const Hypothesis held{0, std::min(WINDOWS.back(), _pieces.size())};
    if (confirms == found.end() && !bears(held, HELD_POWER)) {
        return Verdict::UNSURE;
    }
    moveTo(lineThrough(confirms == found.end() ? held : *confirms));
    _confirmedAt = _heardTo;
    return Verdict::CONFIRMED;
}

/// Whether the pieces of the hypothesis bear its timeline out: well enough, and lately too.
bool Tracker::bears(const Hypothesis& hypothesis, float least) const {
    const Sum whole = sum(hypothesis);
    return whole.power() > least &&
           std::norm(whole.delayed - whole.advanced) <= MAX_IMBALANCE * std::norm(whole.delayed + whole.advanced) &&
           lean(whole.pilot, whole.delayed + whole.advanced, whole.chance) >=
               std::sqrt(2 * whole.power()) / 2 - PILOT_SLACK &&
           std::ranges::all_of(std::array{whole.delayed, whole.advanced},
                               [&](Complex counter) {
                                   return lean(counter, whole.pilot, whole.chance) >=
                                          std::abs(whole.pilot) / std::sqrt(whole.chance) / 2 - PILOT_SLACK;
                               }) &&
           steady(hypothesis) && std::abs(driftOver(hypothesis).value_or(0)) <= STEADY_LAGS &&
           std::ranges::all_of(
               RECENT_PIECES,
               [&](std::size_t recent) { return recent >= hypothesis.count / 2 || bearsOut(hypothesis, recent); }) &&
           bearsOut(hypothesis, hypothesis.count / 2);
}

/// Whether the newest pieces, where they stand out by themselves, match best where the whole window does.
bool Tracker::steady(const Hypothesis& hypothesis) const {
    if (hypothesis.count < 2 * STEADY_PIECES) {
        return true;
    }
    const auto [lag, power] = bestLag([&](int at) {
        return sum({at, hypothesis.count}, hypothesis.count - STEADY_PIECES);
    });
    return power < STEADY_POWER || std::abs(lag - hypothesis.lag) <= STEADY_LAGS;
}

/// Whether the newest `recent` pieces of the hypothesis match both counters together at least half as well as the
/// older pieces predict there, less RECENT_SLACK standard deviations of chance.
bool Tracker::bearsOut(const Hypothesis& hypothesis, std::size_t recent) const {
    if (hypothesis.count <= recent) {
        return true;
    }
    const Sum whole = sum(hypothesis);
    const Sum newest = sum(hypothesis, hypothesis.count - recent);
    const Complex older = whole.delayed + whole.advanced - newest.delayed - newest.advanced;
    const float olderChance = whole.chance - newest.chance;
    if (older == Complex() || olderChance <= 0 || newest.chance <= 0) {
        return true;
    }
    // Both counters together have twice the chance power of one.
    const float expected = std::abs(older) * std::sqrt(newest.chance) / olderChance;
    return lean(newest.delayed + newest.advanced, older, 2 * newest.chance) >= expected / 2 - RECENT_SLACK;
}

bool Tracker::heardLately() {
    const std::vector<Hypothesis> found = candidates();
    if (found.empty() || found.front().count <= LATELY) {
        return !found.empty();
    }
    const Sum whole = sum(found.front());
    const Sum lately = sum(found.front(), found.front().count - LATELY);
    return lean(lately.delayed, whole.delayed, lately.chance) > LATELY_SCORE &&
           lean(lately.advanced, whole.advanced, lately.chance) > LATELY_SCORE;
}

/// For each window, the lag at which the counters match best; the best first.
std::vector<Tracker::Hypothesis> Tracker::candidates() const {
    std::vector<std::pair<float, Hypothesis>> found;
    for (const std::size_t window : WINDOWS) {
        const std::size_t count = std::min(window, _pieces.size());
        const auto [lag, power] = bestLag([&](int at) { return sum({at, count}); });
        if (power > 0) {
            found.emplace_back(power, Hypothesis{lag, count});
        }
        if (count == _pieces.size()) {
            break;
        }
    }
    std::ranges::sort(found, std::ranges::greater(), &std::pair<float, Hypothesis>::first);
    std::vector<Hypothesis> hypotheses;
    std::ranges::transform(found, std::back_inserter(hypotheses), &std::pair<float, Hypothesis>::second);
    return hypotheses;
}

/// The lag of the REACH on either side at which `sumAt(lag)` matches both counters best, and its power.
std::pair<int, float> Tracker::bestLag(const std::function<Sum(int)>& sumAt) {
    std::pair<int, float> best{0, 0};
    for (int lag = -REACH; lag <= REACH; ++lag) {
        if (const float power = sumAt(lag).power(); power > best.second) {
            best = {lag, power};
        }
    }
    return best;
}

/// The newest `hypothesis.count` pieces but the first `skipped`, each at the lag that the hypothesis gives it now.
Tracker::Sum Tracker::sum(const Hypothesis& hypothesis, std::size_t skipped) const {
    Sum total;
    for (auto piece = _pieces.end() - static_cast<std::ptrdiff_t>(hypothesis.count - skipped); piece != _pieces.end();
         ++piece) {
        const double expected = _timeline.positionAt(piece->start) + hypothesis.lag;
        const std::int64_t index = std::llround(expected) - piece->position + REACH;
        if (index < 0 || index > 2 * REACH) {
            continue;
        }
        total.delayed += piece->delayed[index];
        total.advanced += piece->advanced[index];
        total.pilot += piece->pilot[index];
        total.chance += piece->chance;
    }
    return total;
}

/// Whether the pilot stands out over the newest pieces where the counters do not, as after a jump by whole frames.
bool Tracker::contradicted() const {
    for (const std::size_t recent : PILOT_RECENT) {
        if (recent > _pieces.size()) {
            return false;
        }
        for (int lag = -REACH; lag <= REACH; ++lag) {
            const Sum newest = sum({lag, recent});
            if (newest.chance <= 0) {
                continue;
            }
            const float pilot = std::abs(newest.pilot) / std::sqrt(newest.chance);
            const float counters = std::sqrt(newest.power());
            if (counters < pilot / 2 && counters < pilot - GAP) {
                return true;
            }
        }
    }
    return false;
}

const Tracker::LapSequences& Tracker::sequencesOf(int lap) {
    auto found = _counters.find(lap);
    if (found == _counters.end()) {
        AnalyticFft fft(FRAME);
        const Spectrum& paths = _timeline.paths;
        found = _counters
                    .emplace(lap, LapSequences{waveform(fft, delayedCounterSequence(_timeline.episode, lap), paths),
                                               waveform(fft, advancedCounterSequence(_timeline.episode, lap), paths)})
                    .first;
    }
    return found->second;
}

/// The lag at the newest sound, and the drift over the hypothesis's pieces, at which they match both counters best. A
/// window's best lag alone is where it lies near its middle, some seconds back, wherever the pace is out.
Tracker::Line Tracker::lineThrough(const Hypothesis& hypothesis) const {
    Line best{hypothesis};
    float bestPower = sum(hypothesis).power();
    const auto first = _pieces.end() - static_cast<std::ptrdiff_t>(hypothesis.count);
    // As `sum` adds up the pieces of a hypothesis, but along each line, and with each piece's place on the timeline
    // worked out once for all lags.
    for (int drift = -MAX_LINE_DRIFT; drift <= MAX_LINE_DRIFT; ++drift) {
        const double perSample = drift / static_cast<double>(hypothesis.count * PIECE);
        std::array<Sum, 2 * REACH + 1> lines{};
        for (auto piece = first; piece != _pieces.end(); ++piece) {
            const double at = _timeline.positionAt(piece->start);
            const double drifted = perSample * (piece->start - _heardTo);
            for (int lag = -REACH; lag <= REACH; ++lag) {
                const std::int64_t index = std::llround(at + lag + drifted) - piece->position + REACH;
                if (index < 0 || index > 2 * REACH) {
                    continue;
                }
                Sum& line = lines[lag + REACH];
                line.delayed += piece->delayed[index];
                line.advanced += piece->advanced[index];
                line.chance += piece->chance;
            }
        }
        for (int lag = -REACH; lag <= REACH; ++lag) {
            if (const float power = lines[lag + REACH].power(); power > bestPower) {
                best = {{lag, hypothesis.count}, drift};
                bestPower = power;
            }
        }
    }
    return best;
}

/// Moves the timeline onto the line, from the newest sound on, at the pace that the line shows.
void Tracker::moveTo(const Line& line) {
    const double pace = _timeline.pace + line.drift / static_cast<double>(line.at.count * PIECE);
    _timeline.position = _timeline.positionAt(_heardTo) + line.at.lag;
    _timeline.heard = _heardTo;
    _timeline.pace = std::clamp(pace, NOMINAL_PACE * (1 - MAX_PACE_ERROR), NOMINAL_PACE * (1 + MAX_PACE_ERROR));
}

/// How many samples later the newer half of the window matches best than the older, if both stand out by themselves.
std::optional<int> Tracker::driftOver(const Hypothesis& hypothesis) const {
    const std::size_t half = hypothesis.count / 2;
    if (half < STEADY_PIECES) {
        return std::nullopt;
    }
    const auto newerAt = [&](int lag) { return sum({lag, hypothesis.count}, hypothesis.count - half); };
    const auto [older, olderPower] = bestLag([&](int lag) { return sum({lag, hypothesis.count}) - newerAt(lag); });
    const auto [newer, newerPower] = bestLag(newerAt);
    return std::min(olderPower, newerPower) >= STEADY_POWER ? std::optional(newer - older) : std::nullopt;
}

}  // namespace platform::mark
